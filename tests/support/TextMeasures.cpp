#include "TextMeasures.h"

#include <dlfcn.h>
#include <pthread.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTextOption>
#include <algorithm>
#include <atomic>

namespace {
struct TextMeasuresWatch {
  std::atomic<bool> on{false};
  pthread_t thread{};
  std::atomic<qint64> characters{0};
  std::atomic<qint64> longest{0};
};
TextMeasuresWatch gTextMeasuresWatch;

void TextMeasuresNote(qsizetype characters) {
  TextMeasuresWatch& watch = gTextMeasuresWatch;
  if (!watch.on.load() || !::pthread_equal(::pthread_self(), watch.thread)) return;
  watch.characters += characters;
  watch.longest = std::max<qint64>(watch.longest.load(), characters);
}

// The toolkit's own definition of a member function, by its mangled name, as a plain function
// whose first argument is the object: on this platform's calling convention the two are called
// alike (a returned object's address first, then the object, then the arguments).
template <typename Call>
Call TextMeasuresReal(const char* name) {
  void* found = ::dlsym(RTLD_NEXT, name);
  if (!found) qFatal("The toolkit has no %s", name);
  return reinterpret_cast<Call>(found);
}
}  // namespace

// These stand in front of the toolkit's for the whole test executable, and call it.
int QFontMetrics::horizontalAdvance(const QString& text, int length) const {
  static const auto real =
      TextMeasuresReal<int (*)(const QFontMetrics*, const QString&, int)>("_ZNK12QFontMetrics17horizontalAdvanceERK7QStringi");
  TextMeasuresNote(length < 0 ? text.size() : std::min<qsizetype>(length, text.size()));
  return real(this, text, length);
}

int QFontMetrics::horizontalAdvance(const QString& text, const QTextOption& option) const {
  static const auto real = TextMeasuresReal<int (*)(const QFontMetrics*, const QString&, const QTextOption&)>(
      "_ZNK12QFontMetrics17horizontalAdvanceERK7QStringRK11QTextOption");
  TextMeasuresNote(text.size());
  return real(this, text, option);
}

QRect QFontMetrics::boundingRect(const QString& text) const {
  static const auto real =
      TextMeasuresReal<QRect (*)(const QFontMetrics*, const QString&)>("_ZNK12QFontMetrics12boundingRectERK7QString");
  TextMeasuresNote(text.size());
  return real(this, text);
}

QRect QFontMetrics::boundingRect(const QString& text, const QTextOption& option) const {
  static const auto real = TextMeasuresReal<QRect (*)(const QFontMetrics*, const QString&, const QTextOption&)>(
      "_ZNK12QFontMetrics12boundingRectERK7QStringRK11QTextOption");
  TextMeasuresNote(text.size());
  return real(this, text, option);
}

QRect QFontMetrics::boundingRect(const QRect& rect, int flags, const QString& text, int tabStops,
                                 int* tabArray) const {
  static const auto real =
      TextMeasuresReal<QRect (*)(const QFontMetrics*, const QRect&, int, const QString&, int, int*)>(
          "_ZNK12QFontMetrics12boundingRectERK5QRectiRK7QStringiPi");
  TextMeasuresNote(text.size());
  return real(this, rect, flags, text, tabStops, tabArray);
}

QSize QFontMetrics::size(int flags, const QString& text, int tabStops, int* tabArray) const {
  static const auto real = TextMeasuresReal<QSize (*)(const QFontMetrics*, int, const QString&, int, int*)>(
      "_ZNK12QFontMetrics4sizeEiRK7QStringiPi");
  TextMeasuresNote(text.size());
  return real(this, flags, text, tabStops, tabArray);
}

QString QFontMetrics::elidedText(const QString& text, Qt::TextElideMode mode, int width, int flags) const {
  static const auto real = TextMeasuresReal<QString (*)(const QFontMetrics*, const QString&, Qt::TextElideMode, int, int)>(
      "_ZNK12QFontMetrics10elidedTextERK7QStringN2Qt13TextElideModeEii");
  TextMeasuresNote(text.size());
  return real(this, text, mode, width, flags);
}

qreal QFontMetricsF::horizontalAdvance(const QString& text, int length) const {
  static const auto real = TextMeasuresReal<qreal (*)(const QFontMetricsF*, const QString&, int)>(
      "_ZNK13QFontMetricsF17horizontalAdvanceERK7QStringi");
  TextMeasuresNote(length < 0 ? text.size() : std::min<qsizetype>(length, text.size()));
  return real(this, text, length);
}

qreal QFontMetricsF::horizontalAdvance(const QString& text, const QTextOption& option) const {
  static const auto real = TextMeasuresReal<qreal (*)(const QFontMetricsF*, const QString&, const QTextOption&)>(
      "_ZNK13QFontMetricsF17horizontalAdvanceERK7QStringRK11QTextOption");
  TextMeasuresNote(text.size());
  return real(this, text, option);
}

QRectF QFontMetricsF::boundingRect(const QString& text) const {
  static const auto real =
      TextMeasuresReal<QRectF (*)(const QFontMetricsF*, const QString&)>("_ZNK13QFontMetricsF12boundingRectERK7QString");
  TextMeasuresNote(text.size());
  return real(this, text);
}

QRectF QFontMetricsF::boundingRect(const QString& text, const QTextOption& option) const {
  static const auto real = TextMeasuresReal<QRectF (*)(const QFontMetricsF*, const QString&, const QTextOption&)>(
      "_ZNK13QFontMetricsF12boundingRectERK7QStringRK11QTextOption");
  TextMeasuresNote(text.size());
  return real(this, text, option);
}

QRectF QFontMetricsF::boundingRect(const QRectF& rect, int flags, const QString& text, int tabStops,
                                   int* tabArray) const {
  static const auto real =
      TextMeasuresReal<QRectF (*)(const QFontMetricsF*, const QRectF&, int, const QString&, int, int*)>(
          "_ZNK13QFontMetricsF12boundingRectERK6QRectFiRK7QStringiPi");
  TextMeasuresNote(text.size());
  return real(this, rect, flags, text, tabStops, tabArray);
}

QSizeF QFontMetricsF::size(int flags, const QString& text, int tabStops, int* tabArray) const {
  static const auto real = TextMeasuresReal<QSizeF (*)(const QFontMetricsF*, int, const QString&, int, int*)>(
      "_ZNK13QFontMetricsF4sizeEiRK7QStringiPi");
  TextMeasuresNote(text.size());
  return real(this, flags, text, tabStops, tabArray);
}

QString QFontMetricsF::elidedText(const QString& text, Qt::TextElideMode mode, qreal width, int flags) const {
  static const auto real =
      TextMeasuresReal<QString (*)(const QFontMetricsF*, const QString&, Qt::TextElideMode, qreal, int)>(
          "_ZNK13QFontMetricsF10elidedTextERK7QStringN2Qt13TextElideModeEdi");
  TextMeasuresNote(text.size());
  return real(this, text, mode, width, flags);
}

void QPainter::drawText(const QPointF& at, const QString& text) {
  static const auto real =
      TextMeasuresReal<void (*)(QPainter*, const QPointF&, const QString&)>("_ZN8QPainter8drawTextERK7QPointFRK7QString");
  TextMeasuresNote(text.size());
  real(this, at, text);
}

void QPainter::drawText(const QRectF& rect, int flags, const QString& text, QRectF* bounds) {
  static const auto real = TextMeasuresReal<void (*)(QPainter*, const QRectF&, int, const QString&, QRectF*)>(
      "_ZN8QPainter8drawTextERK6QRectFiRK7QStringPS0_");
  TextMeasuresNote(text.size());
  real(this, rect, flags, text, bounds);
}

void QPainter::drawText(const QRect& rect, int flags, const QString& text, QRect* bounds) {
  static const auto real = TextMeasuresReal<void (*)(QPainter*, const QRect&, int, const QString&, QRect*)>(
      "_ZN8QPainter8drawTextERK5QRectiRK7QStringPS0_");
  TextMeasuresNote(text.size());
  real(this, rect, flags, text, bounds);
}

void QPainter::drawText(const QRectF& rect, const QString& text, const QTextOption& option) {
  static const auto real = TextMeasuresReal<void (*)(QPainter*, const QRectF&, const QString&, const QTextOption&)>(
      "_ZN8QPainter8drawTextERK6QRectFRK7QStringRK11QTextOption");
  TextMeasuresNote(text.size());
  real(this, rect, text, option);
}

namespace TextMeasures {

Count::Count() {
  gTextMeasuresWatch.thread = ::pthread_self();
  gTextMeasuresWatch.characters = 0;
  gTextMeasuresWatch.longest = 0;
  gTextMeasuresWatch.on = true;
}

Count::~Count() { gTextMeasuresWatch.on = false; }

qint64 Count::Characters() const { return gTextMeasuresWatch.characters.load(); }

qint64 Count::Longest() const { return gTextMeasuresWatch.longest.load(); }

}  // namespace TextMeasures
