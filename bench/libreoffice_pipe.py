"""What the Python walks of the bench share: their steps and the document over the pipe."""
import uno


def read_steps(path):
    """The "placeholder<TAB>text" lines of a STEPS.tsv, as pairs."""
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t", 1) for line in f if line.strip("\n")]


def connect(pipe):
    """The instance's component context and the document it shows."""
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    remote = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    desktop = remote.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", remote)
    document = desktop.getCurrentComponent()
    if document is None:
        # A Writer with windows whose frame is not the active one names none: take the text
        # document it holds (the bench keeps one open at a time).
        components = desktop.getComponents().createEnumeration()
        while components.hasMoreElements():
            candidate = components.nextElement()
            if candidate.supportsService("com.sun.star.text.TextDocument"):
                document = candidate
    return remote, document
