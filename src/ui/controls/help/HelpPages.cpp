#include "help/HelpPages.h"

#include "ColorExtensions.h"

namespace {
constexpr qint64 kBackground = 25;  // popoverBackgroundColor
constexpr qint64 kText = 22;        // labelColor
constexpr qint64 kLink = 23;        // linkColor
constexpr qint64 kCode = 40;        // systemRedColor

QString PageColor(qint64 index) { return ColorExtensions::MakeWebColor(ColorExtensions::UIColor(index), false); }

// Text colours keep their hue but are shaded to be readable on the page's background.
QString TextColor(qint64 index) {
  const QColor readable =
      ColorExtensions::Legible(ColorExtensions::UIColor(index), ColorExtensions::UIColor(kBackground));
  return ColorExtensions::MakeWebColor(readable, false);
}
}  // namespace

QString HelpExtensions::HelpTextTemplate(const QString& body) {
  return QStringLiteral("<html><head>    <style>      html, body { background:") + PageColor(kBackground) +
         QStringLiteral("; color:") + TextColor(kText) +
         QStringLiteral(
             "; overflow:hidden; overscroll-behavior:none; -webkit-user-select:none; font-family: system-ui; "
             "font-size:10pt; }") +
         QStringLiteral("      a { color:") + TextColor(kLink) + QStringLiteral("; }") +
         QStringLiteral("      div { padding:10px; }") + QStringLiteral("      code { color:") + TextColor(kCode) +
         QStringLiteral("; font-family: Monaco,monospace; }") +
         QStringLiteral("      li { margin-bottom:6px; margin-left:-10px; }") + QStringLiteral("    </style>") +
         QStringLiteral("</head>") + QStringLiteral("<body>") + QStringLiteral("    <div class='wrapper'>") + body +
         QStringLiteral("</div>") + QStringLiteral("</body>") + QStringLiteral("</html>");
}

QString HelpExtensions::HelpPopoverPage(const QString& helpText) {
  return QStringLiteral(
             "<html><head><style>body,table{font-family:-apple-system,sans-serif;font-size:10pt}</style>"
             "<style>html{overscroll-behavior:none;-webkit-user-select:none}</style>"
             "<style>body{overflow:hidden; background-color:") +
         PageColor(kBackground) + QStringLiteral("; color:") + TextColor(kText) +
         QStringLiteral("}</style><style>a{color:") + TextColor(kLink) +
         QStringLiteral("}</style><style>div{padding:10px}</style><style>code{color:") + TextColor(kCode) +
         QStringLiteral(
             ";font-family:Monaco,monospace}</style><style>li{margin-bottom:6px;margin-left:-10px}</style>"
             "</head><body><div class=wrapper>") +
         helpText + QStringLiteral("</div></body></html>");
}
