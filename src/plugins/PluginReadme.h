#pragma once
// A plugin's readme ("readme.md") as the page the Information tab shows: markdown turned into
// HTML under the tab's fixed style sheet. Raw HTML and style blocks of the readme are shown as
// text, and links of unknown protocols are not made, because the readme comes with a package
// from anywhere. The Information tab has the converter program (readme/, PluginReadmeConversion)
// convert it in a child process, as BodyHtml does here, which the fuzz target and tests call.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace PluginReadme {

// The options the readme is converted with: bare addresses become links, tab stops, extra-style
// footnotes and fenced code blocks; no raw HTML, no style blocks, no definition lists, safe links
// only.
unsigned ConversionFlags();

// The longest readme shown, in characters: far beyond what a person writes about a plugin, and
// still laid out by the viewer in a few seconds.
constexpr qsizetype kLongestReadme = 4 * 1024 * 1024;

// How deep quotes, lists and footnotes may nest, on one line or over many by indentation: the
// converter descends once per level, runs out of stack long before a readme's 100 KB run out, and
// reads the lines of each level again (a readme nested one more tab a line took time growing
// faster than the square of its depth). The page the converter makes nests its quotes and lists
// no deeper on any one line; over lines, its rules for a line that goes on in a level (lazily,
// after blank lines) are followed as far as they were measured, which keeps the page within a few
// levels more.
constexpr int kDeepestNesting = 16;

// The readme as the converter is given it: line endings CR LF and CR read as LF, no control
// characters, and quotes and lists nested very deep (on one line or by indentation), very many
// openers of links, code spans or tags in one paragraph, and very long words shown as text or
// broken, for the converter would run out of stack or take time that grows with their square.
// None when the readme is longer than the longest shown.
std::optional<QString> ConverterText(const QString& markdown);

// The HTML of the readme's body alone, converted from its ConverterText; none when the readme is
// longer than the longest shown or the conversion fails.
std::optional<QString> BodyHtml(const QString& markdown);

// The whole page of a readme's body (its BodyHtml, or its PlainBody): head with the fixed style
// sheet, then the body. A page that `goesOn` the one before it (a part after the first) has no
// space above its body.
QString PageOf(const QString& body, bool goesOn = false);

// What a readme shown as plain text says first.
inline const QString kPlainNote =
    QStringLiteral("This readme could not be shown formatted, so it is shown as plain text.");

// The body of the page of a readme that cannot be shown formatted: the note, then the readme as
// plain text (line endings and control characters read as for the converter).
QString PlainBody(const QString& markdown);

}  // namespace PluginReadme
