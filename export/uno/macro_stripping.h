// A report needs no macros: a template from elsewhere must not leave a trap in it.
#pragma once

#include <com/sun/star/text/XTextDocument.hpp>

namespace karbex::uno {

// Basic and dialog libraries out, every document event unbound.
void StripMacros(const css::uno::Reference<css::text::XTextDocument>& document);

}  // namespace karbex::uno
