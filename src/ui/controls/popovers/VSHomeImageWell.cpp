#include "popovers/VSHomeImageWell.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cstring>

#include "ColorExtensions.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "ModalAnswer.h"

namespace {
// 72 pixels per inch: one pixel counts as one point, whatever the file recorded.
constexpr int kDotsPerMeter = 2835;

bool AcceptedFile(const QString& path) {
  const QString lower = path.toLower();
  return lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")) ||
         lower.endsWith(QLatin1String(".png"));
}

QString FirstAcceptedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
  const QString path = urls.first().toLocalFile();
  return AcceptedFile(path) ? path : QString();
}

// One form for every picture the well keeps: 8 bits per channel, with alpha only where the
// picture has it, at 72 pixels per inch. Encoding a picture decoded from the well's own PNG
// then gives the same bytes again.
// Only the pixels are kept: texts and colour profiles of the file are left behind.
QImage Canonical(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage pixels =
      picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  QImage image(pixels.size(), pixels.format());
  if (image.isNull()) return {};
  for (int y = 0; y < pixels.height(); ++y)
    std::memcpy(image.scanLine(y), pixels.constScanLine(y), size_t(pixels.bytesPerLine()));
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  return image;
}
}  // namespace

VSHomeImageWell::VSHomeImageWell(QWidget* parent) : QWidget(parent) {
  setAcceptDrops(true);
  setFocusPolicy(Qt::NoFocus);
}

void VSHomeImageWell::setP(const QImage& picture) {
  mPicture = Canonical(picture);
  update();
}

QByteArray VSHomeImageWell::rawData() const {
  if (mPicture.isNull()) return {};
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.write(mPicture);
  return data;
}

void VSHomeImageWell::setRawData(const QByteArray& data) {
  QImage picture;
  if (!data.isEmpty()) picture.loadFromData(data);
  setP(picture);
}

void VSHomeImageWell::ImportImage(const QString& file) {
  const QSize required(kWidth, kHeight);
  QImageReader reader(file);
  // The file decides the format by its content, not by its name.
  reader.setDecideFormatFromContent(true);
  // A wrong size is known from the header, before a possibly huge picture is decoded.
  QSize size = reader.size();
  QImage picture;
  if (!size.isValid() || size == required) {
    picture = reader.read();
    if (picture.isNull()) return;
    size = picture.size();
  }
  if (size != required) {
    MessageDialog message;
    message.icon = MessageDialog::Icon::Caution;
    message.message = QStringLiteral("Splash screens only support resolutions of 480 x 128.");
    DialogPresenter::AskAbout(this, message);
    return;
  }
  // Pixel for pixel into a new 480 x 128 picture, whatever resolution the file recorded.
  setP(picture);
  emit UserChanged();
}

void VSHomeImageWell::dragEnterEvent(QDragEnterEvent* event) {
  if (!FirstAcceptedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void VSHomeImageWell::dropEvent(QDropEvent* event) {
  const QString file = FirstAcceptedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  ImportImage(file);
}

void VSHomeImageWell::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // The well goes with its page, which may be freed while the chooser is up.
  const std::optional<QString> file = ModalAnswer::About(this, [this] {
    if (ChooseFile) return ChooseFile();
    // Its window may close while the chooser is up, and take the chooser with it.
    const QPointer<QFileDialog> dialog(DesktopFileChooser::NewDialog(window(), QStringLiteral("Import Lock Screen Image")));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Import"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters({QStringLiteral("Choose a lock screen image to use (*.jpg *.jpeg *.png)"),
                            QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("PNG (*.png)")});
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty();
    const QString chosen = accepted ? dialog->selectedFiles().constFirst() : QString();
    delete dialog.data();
    return chosen;
  });
  if (file && !file->isEmpty() && AcceptedFile(*file)) ImportImage(*file);
}

void VSHomeImageWell::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), ColorExtensions::UIColor(2));
  g.setPen(ColorExtensions::UIColor(42));
  g.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  if (mPicture.isNull()) return;
  g.setRenderHint(QPainter::SmoothPixmapTransform);
  g.drawImage(QRect(8, 8, width() - 16, height() - 16), mPicture);
}
