#pragma once
// The help page of one function or event handler entry, as the function picker shows it: the
// entry's signature, its paragraphs, tables of parameters, return values and object fields, and
// its code examples, each with an "Add" link to "example" + its 1-based number.
//
// Entries come from module files and plugin metadata, which anyone may write: every text taken
// from them is HTML-escaped before the inline markup (*bold*, _italic_, +underline+, -strike-,
// @code@, #note#) is applied, so an entry can add no markup, link or script of its own. An entry
// or item of the wrong shape gives what could be built of it, never a failure.
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace FunctionHelpPage {

// The page's colours as web colour text ("#RRGGBB").
struct Colours {
  QString background;
  QString text;
  QString code;
  QString inlineBackground;
  QString noteText;
  QString noteBackground;
};

// The colours of the current light or dark appearance.
Colours CurrentColours();

struct Page {
  QString html;
  // The examples' code, in the order of their links: "example1" is the first.
  QStringList examples;
};

// The page for the entry; a null pointer (or an entry that is no object) gives the empty page.
Page Build(const nlohmann::ordered_json* entry, const Colours& colours);

// The inline markup of an (already escaped) item text turned into HTML.
QString ApplyMarkup(const QString& text);

// The number n of a link whose address holds "/example" followed by n (the last such place);
// 0 when there is none or no positive number follows.
qint64 ExampleNumber(const QString& url);

// A member of an entry as text: a text as it is, a number or flag in its written form, anything
// else (or a missing member) the fallback.
QString EntryText(const nlohmann::ordered_json& entry, const char* key, const QString& fallback = QString());

}  // namespace FunctionHelpPage
