#pragma once
// What the port popover tests share: a configuration tree made from text (the show's "/show.cfg"),
// libconfig as the independent reader of the tree's text after every change, a delegate that
// records what it is told, and the popovers shown beside a host window's control.
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <libconfig.h++>
#include <memory>

#include "ShowConfig.h"
#include "editor/ObserverList.h"

namespace PortOptionsTest {

inline std::shared_ptr<ShowConfig> Tree(const QByteArray& text) {
  auto tree = std::make_shared<ShowConfig>();
  if (!tree->AddDataToConfig(text)) return nullptr;
  return tree;
}

// "dmx = { universeCount = <n>; ports = ( {}, {}, { <port 2> } ); };": port 2 is the one edited.
inline std::shared_ptr<ShowConfig> PortTree(const QByteArray& port, const QByteArray& dmx = QByteArray()) {
  return Tree("name = \"Gala\";\ndmx = { " + dmx + " ports = ( { type = 10; }, { type = 20; }, { " + port +
              " } ); };\n");
}

inline const QString kPath = QStringLiteral("dmx,ports,2,");

namespace Detail {
inline void Flatten(const libconfig::Setting& setting, const QString& prefix, QStringList& out) {
  if (setting.isAggregate()) {
    for (int i = 0; i < setting.getLength(); ++i) {
      const libconfig::Setting& child = setting[i];
      const QString name = child.getName() ? QString::fromUtf8(child.getName()) : QString::number(i);
      Flatten(child, prefix.isEmpty() ? name : prefix + u'.' + name, out);
    }
    return;
  }
  switch (setting.getType()) {
    case libconfig::Setting::TypeString:
      out << prefix + QStringLiteral("=\"") + QString::fromUtf8(setting.c_str()) + u'"';
      break;
    case libconfig::Setting::TypeInt:
      out << prefix + u'=' + QString::number(int(setting));
      break;
    case libconfig::Setting::TypeInt64:
      out << prefix + u'=' + QString::number(static_cast<long long>(setting));
      break;
    default:
      out << prefix + QStringLiteral("=?");
  }
}
}  // namespace Detail

// Port 2's settings as libconfig reads the tree's text: "key=value" sorted, lists and groups by
// dotted path ("channels.2.mode=2"); strings quoted. "unreadable: …" when libconfig refuses it.
inline QStringList PortSettings(const LibConfig::Config& config, int port = 2) {
  libconfig::Config read;
  try {
    read.readString(config.StringValue(0).toStdString());
  } catch (const libconfig::ParseException& e) {
    return {QStringLiteral("unreadable: line %1: %2").arg(e.getLine()).arg(QString::fromUtf8(e.getError()))};
  }
  QStringList out;
  try {
    Detail::Flatten(read.lookup("dmx.ports")[port], QString(), out);
  } catch (const libconfig::SettingException& e) {
    return {QStringLiteral("unreadable: %1 at %2").arg(QString::fromUtf8(e.what()), QString::fromUtf8(e.getPath()))};
  }
  out.sort();
  return out;
}

// Records every notice, in order, as "MESSAGE" (and checks sender and value on the way).
class RecordingDelegate : public QObject, public SuperDelegate {
 public:
  void Notify(void* sender, const QString& message, const QVariant& data) override {
    messages << message;
    if (sender != expectedSender) wrongSender = true;
    if (data.isValid()) valueGiven = true;
  }
  QStringList messages;
  void* expectedSender = nullptr;
  bool wrongSender = false;
  bool valueGiven = false;
};

// A shown window with the control the popovers are attached to.
struct Host {
  Host() : window(new QWidget), anchor(new QWidget(window.get())) {
    window->resize(420, 300);
    anchor->setGeometry(20, 60, 380, 48);
    window->show();
  }
  std::unique_ptr<QWidget> window;
  QWidget* anchor;
};

// Shows a popover as the port table does and makes the recorder expect it as sender.
template <typename Window>
Window* Open(Window* window, RecordingDelegate* delegate) {
  if (delegate) delegate->expectedSender = window->sender();
  window->ShowAttached();
  return window;
}

}  // namespace PortOptionsTest
