#pragma once
// Shows whether a control takes a text from outside for markup. Labels, message boxes and tool
// tips read a text that looks like markup as rich text and load the pictures it names from local
// files; a hostile name must show as the characters it is, and no file may be read for it.
//
// `Folder::opened` names the files of that folder that anything opened since (read from the
// kernel's file events, so a file read by any road counts, not only by a document's resource).
//
// `Of` answers what such a control shows for a text, laid out by a document that records every
// resource asked for and reads none (so a regression fails the test instead of reading
// "/dev/zero"). `Folder` is a private current folder holding a picture of kPictureSide pixels that
// the hostile names point at by a relative path, as a name on the controller can: a control that
// read one would grow to the picture's size.
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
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

// Pages that name the files of a Folder (written "FOLDER" in the rows, see `Page`), and a device
// file with `deviceFile` (which a viewer that read it would read without end), by each road a
// rich-text page has to a resource; each page also says "Notes".
inline void AddHostilePageRows(bool deviceFile, const char* column = "page") {
  QTest::addColumn<QString>(column);
  if (deviceFile) QTest::newRow("device file") << QStringLiteral("<p>Notes</p><img src=/dev/zero>");
  QTest::newRow("picture by name") << QStringLiteral("<p>Notes <img src=probe.png></p>");
  QTest::newRow("picture by path") << QStringLiteral("Notes <img src=\"FOLDER/probe.png\" width=400 height=400>");
  QTest::newRow("picture by address") << QStringLiteral("Notes <img src=\"file://FOLDER/probe.png\">");
  QTest::newRow("style sheet") << QStringLiteral(
      "<html><head><link rel=stylesheet type=text/css href=\"FOLDER/probe.css\"></head><body>Notes</body></html>");
  QTest::newRow("table background")
      << QStringLiteral("<table background=\"FOLDER/probe.png\"><tr><td>Notes</td></tr></table>");
}

inline QString Page(QString row, const QString& folder) { return row.replace(QStringLiteral("FOLDER"), folder); }

// A private current folder with the probe picture ("probe.png") and a style sheet ("probe.css")
// for as long as it lives.
class Folder {
 public:
  Folder() : mPrevious(QDir::currentPath()) {
    QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QFile style(mFolder.filePath(QStringLiteral("probe.css")));
    mReady = mFolder.isValid() && picture.save(mFolder.filePath(QStringLiteral("probe.png"))) &&
             style.open(QIODevice::WriteOnly) && style.write("body { margin: 400px }") > 0;
    style.close();
    mReady = mReady && QDir::setCurrent(mFolder.path());
    // Watched once its files are written, so only later reads count.
    mEvents = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    mReady = mReady && mEvents >= 0 &&
             inotify_add_watch(mEvents, QFile::encodeName(mFolder.path()).constData(), IN_OPEN | IN_ACCESS) >= 0;
  }
  ~Folder() {
    QDir::setCurrent(mPrevious);
    if (mEvents >= 0) ::close(mEvents);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  bool ready() const { return mReady; }
  QString path() const { return mFolder.path(); }

  // The files of the folder opened or read since the last call (the folder itself not counted).
  QStringList opened() {
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; mEvents >= 0 && (got = ::read(mEvents, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const QString name = event->len ? QFile::decodeName(event->name) : QString();
        if (!(event->mask & IN_ISDIR) && !name.isEmpty() && !names.contains(name)) names << name;
        at += ssize_t(sizeof(inotify_event)) + event->len;
      }
    }
    return names;
  }

 private:
  QTemporaryDir mFolder;
  QString mPrevious;
  int mEvents = -1;
  bool mReady = false;
};

}  // namespace MarkupProbe
