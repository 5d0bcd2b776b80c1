#include "ViewportTable.h"

#include <QRegularExpression>

namespace ViewportTable {
namespace {
const QRegularExpression& SizePattern() {
  static const QRegularExpression pattern(QStringLiteral("(\\d{3,5})x(\\d{3,5})"));
  return pattern;
}
}  // namespace

QStringList Rows() {
  return {
      QStringLiteral("1.333\tAll iPad models, generic monitors\t512x384\t1024x768, 2048x1536, 2224x1668, 2732x2048"),
      QStringLiteral("1.5\tNewer Surface models\t600x400\t1800x1200, 1920x1280, 2160x1440, 2256x1504, 2736x1824, "
                     "3000x2000, 3240x2160, 4500x3000"),
      QStringLiteral("1.6\tTarbel Touchscreen, generic monitors\t640x400\t1280x800, 1920x1200"),
      QStringLiteral("1.778\tHDTV, 4K, iPhone 5-8, Pixel, Nexus, Galaxy S, older Surface models\t640x360\t1136x640, "
                     "1280x720, 1334x750, 1366x768, 1920x1080, 2560x1440, 3840x2160"),
      QStringLiteral("2\tPixel 2 XL, Pixel 3\t785x393\t2160x1080, 2880x1440"),
      QStringLiteral("2.056\tGalaxy 8-9\t740x360\t2960x1440"),
      QStringLiteral("2.167\tiPhone X, XR, XS, XS Max\t896x414\t1792x828, 2688x1242, 2436x1125"),
  };
}

QString RatioText(const QString& aspect) {
  static const QList<std::pair<double, const char*>> ratios = {{1.333, "4:3"}, {1.5, "3:2"},     {1.6, "16:10"},
                                                               {1.778, "16:9"}, {2, "2:1"},       {2.056, "18.5:9"},
                                                               {2.167, "19.5:9"}};
  bool ok = false;
  const double value = aspect.toDouble(&ok);
  if (ok)
    for (const auto& [number, text] : ratios)
      if (value == number) return QString::fromLatin1(text);
  return aspect;
}

QString SwapOrientation(const QString& text) {
  QString result = text;
  return result.replace(SizePattern(), QStringLiteral("\\2x\\1"));
}

bool Matches(const QString& row, const QString& search) {
  return search.isEmpty() || row.contains(search, Qt::CaseInsensitive);
}

std::optional<std::pair<int, int>> ParseViewport(const QString& text) {
  const QRegularExpressionMatch match = SizePattern().match(text);
  if (!match.hasMatch()) return std::nullopt;
  return std::make_pair(match.captured(1).toInt(), match.captured(2).toInt());
}

}  // namespace ViewportTable
