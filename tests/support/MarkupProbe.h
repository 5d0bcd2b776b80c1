#pragma once
// Shows whether a control takes a text from outside for markup. Labels, message boxes and tool
// tips read a text that looks like markup as rich text and load the pictures it names from local
// files; a hostile name must show as the characters it is, and no file may be read for it.
//
// `Of` answers what such a control shows for a text, laid out by a document that records every
// resource asked for and reads none (so a regression fails the test instead of reading
// "/dev/zero"). `Folder` is a private current folder holding a picture of kPictureSide pixels that
// the hostile names point at by a relative path, as a name on the controller can: a control that
// read one would grow to the picture's size.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

namespace MarkupProbe {

constexpr int kPictureSide = 400;

struct Shown {
  QString text;
  QList<QUrl> asked;
};

class RecordingDocument : public QTextDocument {
 public:
  QList<QUrl> asked;

 protected:
  QVariant loadResource(int, const QUrl& name) override {
    asked << name;
    return QVariant();
  }
};

// What a control reading `format` shows for `text`, and the resources it asks for.
inline Shown Of(const QString& text, Qt::TextFormat format = Qt::AutoText) {
  const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
  if (!rich) return {text, {}};
  RecordingDocument document;
  document.setHtml(text);
  document.setTextWidth(600);
  // Laid out and drawn, as a control does: a picture of a given size is read only to be drawn.
  QImage canvas(document.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  QPainter painter(&canvas);
  document.drawContents(&painter);
  // Line breaks of a paragraph kept as they are come back as line separators.
  return {document.toPlainText().replace(QChar::LineSeparator, u'\n'), document.asked};
}

inline Shown Of(const QLabel& label) { return Of(label.text(), label.textFormat()); }

// What the labels of a window show (those that show anything), and the resources they ask for.
struct ShownLabels {
  QStringList texts;
  QList<QUrl> asked;
};

inline ShownLabels OfLabels(const QWidget& window) {
  ShownLabels labels;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    const Shown shown = Of(*label);
    if (!shown.text.isEmpty()) labels.texts << shown.text;
    labels.asked << shown.asked;
  }
  return labels;
}

// The hostile texts: pictures named as a controller's folder name can name them, tags and an
// entity that rich text would turn into other characters. With `paths`, a device file too, for
// texts that are no folder names and checks made before the control lays the text out: a control
// that took it for markup would read that file without end.
inline void AddHostileRows(bool paths, const char* column = "hostile") {
  QTest::addColumn<QString>(column);
  if (paths) QTest::newRow("device file") << QStringLiteral("<img src=/dev/zero>");
  QTest::newRow("picture") << QStringLiteral("<img src=probe.png>");
  QTest::newRow("picture after words") << QStringLiteral("Stage <img src=probe.png width=400 height=400>");
  QTest::newRow("bold") << QStringLiteral("<b>Main Stage");
  QTest::newRow("entity") << QStringLiteral("&lt;b&gt; Stage");
}

// A private current folder with the probe picture for as long as it lives.
class Folder {
 public:
  Folder() : mPrevious(QDir::currentPath()) {
    QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
    picture.fill(Qt::red);
    mReady = mFolder.isValid() && picture.save(mFolder.filePath(QStringLiteral("probe.png"))) &&
             QDir::setCurrent(mFolder.path());
  }
  ~Folder() { QDir::setCurrent(mPrevious); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  bool ready() const { return mReady; }

 private:
  QTemporaryDir mFolder;
  QString mPrevious;
  bool mReady = false;
};

}  // namespace MarkupProbe
