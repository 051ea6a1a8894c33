#include "export/uno/document_text.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <rtl/ustrbuf.hxx>

#include "export/uno/uno_connection.h"

namespace karbex::uno {

namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

void AppendLine(const rtl::OUString& line, rtl::OUStringBuffer& out) {
  if (!out.isEmpty()) out.appendAscii("\n");
  out.append(line);
}

// The text's own string starts behind tables that open it, as its cursors do; those tables
// come first, cell by cell.
void AppendText(const Reference<css::text::XText>& text, rtl::OUStringBuffer& out) {
  Reference<css::container::XEnumerationAccess> parts(text, UNO_QUERY_THROW);
  const auto elements = parts->createEnumeration();
  while (elements->hasMoreElements()) {
    Reference<css::text::XTextTable> table(elements->nextElement(), UNO_QUERY);
    if (!table.is()) break;
    for (const auto& name : table->getCellNames()) {
      AppendLine(
          Reference<css::text::XText>(table->getCellByName(name), UNO_QUERY_THROW)->getString(),
          out);
    }
  }
  if (const auto rest = text->getString(); !rest.isEmpty()) AppendLine(rest, out);
}

}  // namespace

std::string TextOf(const Reference<css::text::XText>& text) {
  rtl::OUStringBuffer out;
  AppendText(text, out);
  return ToUtf8(out.makeStringAndClear());
}

}  // namespace karbex::uno
