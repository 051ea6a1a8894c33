"""A small writer of flat ODF text documents: styled paragraphs and bordered tables.

Only what the report form needs; every style is fixed here so that the form looks the same in
all five templates.
"""

import re
from dataclasses import dataclass, field
from xml.sax.saxutils import escape

NAMESPACES = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "dc": "http://purl.org/dc/elements/1.1/",
    "meta": "urn:oasis:names:tc:opendocument:xmlns:meta:1.0",
}

# Text widths of the two page forms: A4 upright, and A4 across for the widest tables, whose
# binding edge is then the top one.
TEXT_WIDTH_CM = 17.0
LANDSCAPE_TEXT_WIDTH_CM = 26.7
FONT = "Times New Roman"

# The page form each page-opening paragraph style starts; the others follow the page they are on.
PAGE_STARTS = {"AppendixNewPage": "Standard", "AppendixLandscapePage": "Landscape"}

# Fields of the footer.
PAGE_NUMBER = object()
PAGE_COUNT = object()
FIELDS = {PAGE_NUMBER: '<text:page-number text:select-page="current">1</text:page-number>',
          PAGE_COUNT: "<text:page-count>1</text:page-count>"}

# Paragraph styles: name -> (paragraph properties, text properties).
PARAGRAPH_STYLES = {
    "Standard": ('fo:margin-top="0cm" fo:margin-bottom="0.1cm" fo:text-align="justify"', ""),
    "Appendix": ('fo:text-align="end" fo:margin-bottom="0.1cm"', ""),
    "AppendixNewPage": ('fo:text-align="end" fo:margin-bottom="0.2cm" fo:break-before="page"',
                        'fo:font-style="italic"'),
    "AppendixLandscapePage": ('fo:text-align="end" fo:margin-bottom="0.2cm" '
                              'fo:break-before="page"', 'fo:font-style="italic"'),
    "CoverNote": ('fo:text-align="end" fo:margin-left="9cm" fo:margin-bottom="2.5cm"', ""),
    "Title": ('fo:text-align="center" fo:margin-bottom="0.3cm"',
              'fo:font-size="15pt" fo:font-weight="bold"'),
    "Subtitle": ('fo:text-align="center" fo:margin-bottom="1.5cm"', 'fo:font-size="13pt"'),
    "Heading": ('fo:text-align="start" fo:margin-top="0.3cm" fo:margin-bottom="0.15cm" '
                'fo:keep-with-next="always"', 'fo:font-size="12pt" fo:font-weight="bold"'),
    "Source": ('fo:text-align="start" fo:margin-bottom="0.2cm" fo:keep-with-next="always"', ""),
    "Caption": ('fo:text-align="start" fo:margin-top="0.15cm" fo:margin-bottom="0.1cm" '
                'fo:keep-with-next="always"', ""),
    "PartTitle": ('fo:text-align="center" fo:margin-top="0.2cm" fo:margin-bottom="0.2cm" '
                  'fo:keep-with-next="always"', 'fo:font-size="13pt" fo:font-weight="bold"'),
    # Values as large as the labels beside them; their columns are wide enough for the longest
    # number text on one line.
    "Cell": ('fo:text-align="center" fo:margin-bottom="0cm"', 'fo:font-size="9pt"'),
    "CellLabel": ('fo:text-align="start" fo:margin-bottom="0cm"', 'fo:font-size="9pt"'),
    "CellText": ('fo:text-align="center" fo:margin-bottom="0cm"', 'fo:font-size="10pt"'),
    # A label beside CellText values, as large as they are.
    "CellTextLabel": ('fo:text-align="start" fo:margin-bottom="0cm"', 'fo:font-size="10pt"'),
    "CellHead": ('fo:text-align="center" fo:margin-bottom="0cm"',
                 'fo:font-size="9pt" fo:font-weight="bold"'),
    "CellBlock": ('fo:text-align="center" fo:margin-bottom="0cm"',
                  'fo:font-size="9pt" fo:font-style="italic" fo:font-weight="bold"'),
    "Footer": ('fo:text-align="center" fo:margin-bottom="0cm"', 'fo:font-size="10pt"'),
    "Signature": ('fo:text-align="start" fo:margin-top="0.6cm" fo:margin-bottom="0.1cm"', ""),
}


@dataclass
class Cell:
    """A table cell: its lines (one paragraph each), paragraph style and column span."""
    lines: tuple
    style: str = "Cell"
    span: int = 1


def cell(text="", style="Cell", span=1):
    lines = tuple(text) if isinstance(text, (list, tuple)) else (text,)
    return Cell(lines, style, span)


@dataclass
class Table:
    widths: tuple  # column widths in cm
    rows: list  # lists of Cell
    header_rows: int = 0
    row_height_cm: float = 0.0  # least height of the rows after the header, 0 for any


@dataclass
class Document:
    title: str
    footer: tuple = ()  # texts and fields of the footer of every page
    body: list = field(default_factory=list)  # (kind, payload)

    def paragraph(self, style, text):
        self.body.append(("p", (style, text)))

    def table(self, table):
        self.body.append(("table", table))

    def main_text(self):
        """The paragraphs of the main text in reading order, table cells row by row."""
        result = []
        for kind, payload in self.body:
            if kind == "p":
                result.append(payload[1])
            else:
                result += [line for row in payload.rows for c in row for line in c.lines]
        return result

    def to_xml(self):
        tables = [payload for kind, payload in self.body if kind == "table"]
        parts = [_prologue(self.title), _automatic_styles(tables, self.footer),
                 "<office:body><office:text>"]
        number = 0
        for kind, payload in self.body:
            if kind == "p":
                parts.append(_paragraph(*payload))
            else:
                number += 1
                parts.append(_table(payload, number))
        parts.append("</office:text></office:body></office:document>\n")
        return "\n".join(parts)


def _paragraph(style, text):
    # A blank after another blank, or at the start, is kept only as text:s.
    body = re.sub(r"(?:(?<= )|^) +", lambda m: f'<text:s text:c="{len(m.group())}"/>',
                  escape(text))
    return f'<text:p text:style-name="{style}">{body}</text:p>'


def _table(table, number):
    name = f"Table{number}"
    xml = [f'<table:table table:name="{name}" table:style-name="{name}">']
    xml += [f'<table:table-column table:style-name="{name}.C{k}"/>'
            for k in range(len(table.widths))]
    for index, row in enumerate(table.rows):
        if index == 0 and table.header_rows:
            xml.append("<table:table-header-rows>")
        tall = table.row_height_cm and index >= table.header_rows
        xml.append(f'<table:table-row table:style-name="{name}.R">' if tall
                   else "<table:table-row>")
        for c in row:
            spanned = f' table:number-columns-spanned="{c.span}"' if c.span > 1 else ""
            box = "ValueBox" if c.style == "Cell" else "Box"
            xml.append(f'<table:table-cell table:style-name="{box}" office:value-type="string"'
                       f'{spanned}>')
            xml += [_paragraph(c.style, line) for line in c.lines]
            xml.append("</table:table-cell>")
            xml += ["<table:covered-table-cell/>"] * (c.span - 1)
        xml.append("</table:table-row>")
        if table.header_rows and index == table.header_rows - 1:
            xml.append("</table:table-header-rows>")
    xml.append("</table:table>")
    return "\n".join(xml)


def _prologue(title):
    namespaces = " ".join(f'xmlns:{k}="{v}"' for k, v in NAMESPACES.items())
    styles = "\n".join(
        f'<style:style style:name="{name}" style:family="paragraph"{_parent(name)}'
        f'{_master(name)}>'
        f"<style:paragraph-properties {paragraph}/>"
        f"<style:text-properties {text}/></style:style>"
        for name, (paragraph, text) in PARAGRAPH_STYLES.items())
    font = (f'<style:font-face style:name="{FONT}" svg:font-family="&apos;{FONT}&apos;" '
            'style:font-family-generic="roman" style:font-pitch="variable"/>')
    default = ('<style:default-style style:family="paragraph"><style:paragraph-properties '
               'fo:hyphenation-ladder-count="no-limit"/><style:text-properties '
               f'style:font-name="{FONT}" fo:font-size="11pt" fo:language="ru" '
               'fo:country="RU" fo:hyphenate="false"/></style:default-style>')
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<office:document {namespaces} office:version="1.3" '
        'office:mimetype="application/vnd.oasis.opendocument.text">',
        f"<office:meta><dc:title>{escape(title)}</dc:title>"
        "<dc:language>ru-RU</dc:language></office:meta>",
        f"<office:font-face-decls>{font}</office:font-face-decls>",
        "<office:styles>", default, styles, "</office:styles>"])


def _master(name):
    return f' style:master-page-name="{PAGE_STARTS[name]}"' if name in PAGE_STARTS else ""


def _parent(name):
    return "" if name == "Standard" else ' style:parent-style-name="Standard"'


def _footer(footer):
    if not footer:
        return ""
    body = "".join(FIELDS[part] if part in FIELDS else escape(part) for part in footer)
    return f'<style:footer><text:p text:style-name="Footer">{body}</text:p></style:footer>'


def _automatic_styles(tables, footer):
    footer_style = ('<style:footer-style><style:header-footer-properties fo:min-height="0.5cm" '
                    'fo:margin-top="0.3cm"/></style:footer-style>')
    xml = ["<office:automatic-styles>",
           '<style:page-layout style:name="Page"><style:page-layout-properties '
           'fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" '
           'fo:margin-top="1.5cm" fo:margin-bottom="1.5cm" fo:margin-left="2.5cm" '
           f'fo:margin-right="1.5cm"/>{footer_style}</style:page-layout>',
           '<style:page-layout style:name="PageLandscape"><style:page-layout-properties '
           'fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape" '
           'fo:margin-top="2cm" fo:margin-bottom="1cm" fo:margin-left="1.5cm" '
           f'fo:margin-right="1.5cm"/>{footer_style}</style:page-layout>']
    for name, side in (("Box", "0.1cm"), ("ValueBox", "0.04cm")):
        xml.append(f'<style:style style:name="{name}" style:family="table-cell">'
                   '<style:table-cell-properties fo:border="0.5pt solid #000000" '
                   'fo:padding-top="0.04cm" fo:padding-bottom="0.04cm" '
                   f'fo:padding-left="{side}" fo:padding-right="{side}" '
                   'style:vertical-align="middle"/></style:style>')
    for number, table in enumerate(tables, start=1):
        name = f"Table{number}"
        width = sum(table.widths)
        xml.append(f'<style:style style:name="{name}" style:family="table"><style:table-properties '
                   f'style:width="{width:.2f}cm" table:align="left" fo:margin-top="0cm" '
                   f'fo:margin-bottom="0.3cm"/></style:style>')
        xml += [f'<style:style style:name="{name}.C{k}" style:family="table-column">'
                f'<style:table-column-properties style:column-width="{w:.2f}cm"/></style:style>'
                for k, w in enumerate(table.widths)]
        if table.row_height_cm:
            xml.append(f'<style:style style:name="{name}.R" style:family="table-row">'
                       f'<style:table-row-properties style:min-row-height='
                       f'"{table.row_height_cm:.2f}cm"/></style:style>')
    xml.append("</office:automatic-styles>")
    xml.append('<office:master-styles><style:master-page style:name="Standard" '
               f'style:page-layout-name="Page">{_footer(footer)}</style:master-page>'
               '<style:master-page style:name="Landscape" '
               f'style:page-layout-name="PageLandscape">{_footer(footer)}</style:master-page>'
               "</office:master-styles>")
    return "\n".join(xml)
