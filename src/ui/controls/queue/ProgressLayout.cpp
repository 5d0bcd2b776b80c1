#include "queue/ProgressLayout.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStringList>
#include <QVBoxLayout>

#include "StringExtensionsTruncate.h"

namespace ProgressLayout {

void LayOut(QDialog& window, QLabel& line, QProgressBar& bar) {
  line.setWordWrap(true);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(&line);
  layout->addWidget(&bar);
  // Made taller than it needs, the room goes below the bar.
  layout->addStretch();
  const QFontMetrics metrics(line.font());
  window.setMinimumWidth(metrics.averageCharWidth() * 24);
  window.resize(metrics.averageCharWidth() * 80, window.sizeHint().height());
}

void SetLine(QDialog& window, QLabel& line, const QString& text) {
  // The line's room as the layout gives it at the window's width.
  window.layout()->activate();
  const int room = line.contentsRect().width();
  QStringList words = text.split(u' ');
  for (QString& word : words) word = StringExtensions::Truncate(word, line.fontMetrics(), room);
  line.setText(words.join(u' '));
  window.resize(window.width(), window.heightForWidth(window.width()));
}

}  // namespace ProgressLayout
