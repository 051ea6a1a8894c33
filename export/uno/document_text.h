// The main text of a document with its tables, as the program reads a report back.
#pragma once

#include <com/sun/star/text/XText.hpp>
#include <string>

namespace karbex::uno {

// The text with its tables, paragraphs and cells separated by '\n'.
std::string TextOf(const css::uno::Reference<css::text::XText>& text);

}  // namespace karbex::uno
