#include "FunctionHelpPage.h"

#include <QRegularExpression>

#include "ColorExtensions.h"

namespace FunctionHelpPage {
namespace {
using Json = nlohmann::ordered_json;

enum class HelpKind { Paragraph, Parameter, Return, Example, Define };

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

void AddInfo(QString& html, const QString& name, const QString& text) {
  html += QStringLiteral("<tr>");
  if (!name.isEmpty()) {
    html += QStringLiteral("<td><code><i style='white-space:nowrap'>") + name +
            QStringLiteral(":</i></code></td><td>") + text + QStringLiteral("</td>");
  } else {
    html += QStringLiteral("<td colspan=\"2\">") + text + QStringLiteral("</td>");
  }
  html += QStringLiteral("</tr>");
}

void AddExample(QString& html, QStringList& examples, const QString& code, const QString& escapedCode,
                const QString& text) {
  examples << code;
  html += QStringLiteral("<tr><td colspan='2' style='padding-bottom:0px'><code style='white-space:nowrap'><b>") +
          escapedCode + QStringLiteral("</b></code></td></tr><tr>") +
          QStringLiteral("<td style='padding-right:24px; padding-bottom:8px'>&nbsp;</td><td>") + text +
          QStringLiteral("</td>") + QStringLiteral("<td><a href='example") + QString::number(examples.size()) +
          QStringLiteral("' class='add'>Add</a></td></tr>");
}

QString Head(const Colours& c) {
  return QStringLiteral("<html><head><style>") +
         QStringLiteral(
             "body { font-family:sans-serif; font-size:10pt; color:#444; line-height:1.4; cursor:text; "
             "background-color:") +
         c.background + QStringLiteral("; color:") + c.text + QStringLiteral(" }") +
         QStringLiteral("code { font-family:monospace; color:") + c.code + QStringLiteral(" }") +
         QStringLiteral("code.inline { background-color:") + c.inlineBackground +
         QStringLiteral("; padding:0 4px; border-radius:4px; white-space:nowrap }") +
         QStringLiteral("span.note { background-color:") + c.noteBackground + QStringLiteral("; color:") + c.noteText +
         QStringLiteral("; padding:0 6px 0px 4px; border-radius:4px; font-style:italic }") +
         QStringLiteral("p { margin-left:5vw }") + QStringLiteral("table { margin-left:3vw; font-size:10pt }") +
         QStringLiteral("td { padding-left:1vw; padding-bottom:2px; vertical-align:top; line-height:1.4 }") +
         QStringLiteral(
             "a.add { display:inline-block; padding:2px 6px; margin-left:12px; cursor:pointer; "
             "text-decoration:none; color:") +
         c.background + QStringLiteral("; background-color:#3683FB; border-radius:6px; border:1px solid #0D61FC }") +
         QStringLiteral("a.add:hover { background-color:#4b8efa }") +
         QStringLiteral("a.add:active { color:#E1EBFD; background-color:#226DEA !important; }") +
         QStringLiteral("</style></head><body>");
}

// The item's kind and its key value, by the first kind member with a non-empty value.
HelpKind KindOf(const Json& item, QString& key) {
  static const std::pair<const char*, HelpKind> kHelpKinds[] = {{"parameter", HelpKind::Parameter},
                                                                {"return", HelpKind::Return},
                                                                {"example", HelpKind::Example},
                                                                {"define", HelpKind::Define}};
  for (const auto& [member, kind] : kHelpKinds) {
    key = EntryText(item, member);
    if (!key.isEmpty()) return kind;
  }
  key.clear();
  return HelpKind::Paragraph;
}
}  // namespace

QString EntryText(const Json& entry, const char* key, const QString& fallback) {
  if (!entry.is_object()) return fallback;
  const auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number() || it->is_boolean()) return QString::fromStdString(it->dump());
  return fallback;
}

Colours CurrentColours() {
  using ColorExtensions::MakeWebColor;
  using ColorExtensions::Mix;
  using ColorExtensions::UIColor;
  const QColor background = UIColor(2);
  const QColor text = UIColor(22);
  return {MakeWebColor(background, false),
          MakeWebColor(text, false),
          MakeWebColor(Mix(text, UIColor(35), 0.25), false),
          MakeWebColor(Mix(background, QColor(128, 128, 128), 0.2), false),
          MakeWebColor(Mix(text, UIColor(38), 0.25), false),
          MakeWebColor(Mix(background, UIColor(38), 0.25), false)};
}

QString ApplyMarkup(const QString& text) {
  static const std::pair<QRegularExpression, QString> kHelpMarkup[] = {
      {QRegularExpression(QStringLiteral(R"((?<=[\s\(])\*([a-z\x20-\x29\x2B-\x3F\_]+)\*(?=[\s.,\)]))"),
                          QRegularExpression::CaseInsensitiveOption),
       QStringLiteral("<b>\\1</b>")},
      {QRegularExpression(QStringLiteral(R"((?<=[\s\(])\_([a-z\x20-\x3F]+)\_(?=[\s.,\)]))"),
                          QRegularExpression::CaseInsensitiveOption),
       QStringLiteral("<i>\\1</i>")},
      {QRegularExpression(QStringLiteral(R"((?<=[\s\(])\+([a-z\x20-\x2A\x2C-\x3F\_]+)\+(?=[\s.,\)]))"),
                          QRegularExpression::CaseInsensitiveOption),
       QStringLiteral("<u>\\1</u>")},
      {QRegularExpression(QStringLiteral(R"((?<=[\s\(])\-([a-z\x20-\x2C\x2E-\x3F\_]+)\-(?=[\s.,\)]))"),
                          QRegularExpression::CaseInsensitiveOption),
       QStringLiteral("<strike>\\1</strike>")},
      {QRegularExpression(QStringLiteral(R"((?<=[\s\(])\@([a-z\x20-\x3F\_]+)\@(?=[\s.,\)]))"),
                          QRegularExpression::CaseInsensitiveOption),
       QStringLiteral("<code class='inline'>\\1</code>")},
      {QRegularExpression(QStringLiteral(R"((?<=[\s\(])\#([a-z\x20-\x22\x24-\x3F\_]+)\#(?=[\s.,\)]))"),
                          QRegularExpression::CaseInsensitiveOption),
       QStringLiteral("<span class='note'>\\1</span>")},
  };
  QString out = text;
  for (const auto& [pattern, replacement] : kHelpMarkup) out.replace(pattern, replacement);
  return out;
}

Page Build(const Json* entry, const Colours& colours) {
  Page page;
  if (!entry || !entry->is_object()) {
    page.html = QStringLiteral("<html><head><style>body { background-color:") + colours.background +
                QStringLiteral("; color:") + colours.text + QStringLiteral(" }</style></head><body></body></html>");
    return page;
  }
  QString& html = page.html;
  html = Head(colours);
  const QString returns = Escaped(EntryText(*entry, "returns"));
  html += QStringLiteral("<span style=\"font-size:120%\"><code><b>") + Escaped(EntryText(*entry, "name", "?")) +
          QStringLiteral("</b>(<i>") + Escaped(EntryText(*entry, "params")) + QStringLiteral("</i>)");
  if (!returns.isEmpty())
    html += QStringLiteral(" <span style=\"font-size:83%\">\u2192</span> <i>") + returns + QStringLiteral("</i>");
  html += QStringLiteral("</code></span>");

  HelpKind previous = HelpKind::Paragraph;
  const auto help = entry->find("help");
  if (help != entry->end() && help->is_array()) {
    for (const Json& item : *help) {
      if (!item.is_object()) continue;
      const QString text = ApplyMarkup(Escaped(EntryText(item, "text")));
      QString key;
      const HelpKind kind = KindOf(item, key);
      if (kind == HelpKind::Paragraph) {
        if (previous != HelpKind::Paragraph) html += QStringLiteral("</table>");
        html += QStringLiteral("<p>") + text;
        previous = kind;
        continue;
      }
      if (kind != previous) {
        if (previous != HelpKind::Paragraph) html += QStringLiteral("</table>");
        switch (kind) {
          case HelpKind::Parameter:
            html += QStringLiteral("<p><b><u>Parameters:</u></b><br><table>");
            break;
          case HelpKind::Return:
            html += QStringLiteral("<p><b><u>Returns:</u></b><br><table>");
            break;
          case HelpKind::Example:
            html += QStringLiteral("<p><b><u>Examples:</u></b><br><table>");
            break;
          default:
            html += QStringLiteral("<p><b><u>Object:</u></b><br>");
            break;
        }
      }
      switch (kind) {
        case HelpKind::Parameter:
        case HelpKind::Return:
          AddInfo(html, Escaped(key), text);
          break;
        case HelpKind::Example:
          AddExample(html, page.examples, key, Escaped(key), text);
          break;
        default: {
          if (!text.isEmpty()) html += QStringLiteral("<p><u><code><i>") + text + QStringLiteral("</i></code><br>");
          html += QStringLiteral("<table>");
          const auto fields = item.find("help");
          if (fields != item.end() && fields->is_array()) {
            for (const Json& field : *fields) {
              if (field.is_object())
                AddInfo(html, Escaped(EntryText(field, "field")), Escaped(EntryText(field, "text")));
            }
          }
          break;
        }
      }
      previous = kind;
    }
  }
  if (previous != HelpKind::Paragraph) html += QStringLiteral("</table>");
  html += QStringLiteral("</body></html>");
  return page;
}

qint64 ExampleNumber(const QString& url) {
  const qsizetype at = url.lastIndexOf(QStringLiteral("/example"));
  if (at < 0) return 0;
  const QString rest = url.mid(at + 8);
  qsizetype end = 0;
  while (end < rest.size() && end < 9 && rest[end].isDigit()) ++end;
  return rest.left(end).toLongLong();
}

}  // namespace FunctionHelpPage
