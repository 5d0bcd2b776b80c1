#include "dialogs/FileQueueProgressWindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "dialogs/CloseKeyOver.h"

FileQueueProgressWindow::FileQueueProgressWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("File Progress"));
  setWindowModality(Qt::WindowModal);
  TitleLabel = new QLabel(QStringLiteral("Please wait..."), this);
  TitleLabel->setTextFormat(Qt::PlainText);
  TitleLabel->setWordWrap(true);
  Progress = new QProgressBar(this);
  Progress->setRange(0, 100);
  Progress->setValue(0);
  Progress->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TitleLabel);
  layout->addWidget(Progress);
  // Made taller than it needs, the room goes below the bar.
  layout->addStretch();
  // Room for a line of what is being done, as wide as the user's font makes it.
  const QFontMetrics metrics(TitleLabel->font());
  setMinimumWidth(metrics.averageCharWidth() * 24);
  resize(metrics.averageCharWidth() * 80, sizeHint().height());
  CloseKeyOver::Install(*this, parent);
}
