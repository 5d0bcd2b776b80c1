// The port table's popovers in the fit table: the label editor and each port function's options
// at their own size (a popover has one), with 10 and 12 point fonts, light and dark; the DMX
// options with each of its function rows shown.
#include <memory>

#include "ChannelOptionsWindow.h"
#include "DMXOptionsWindow.h"
#include "FitRows.h"
#include "LibConfig.h"
#include "ModulePortOptionsWindow.h"
#include "PortNameEditorWindow.h"
#include "TestRegistry.h"

using FitRows::Made;

namespace {
// The window the popovers belong to, shown, and the port row they are attached to.
struct PortFitHost {
  PortFitHost() : window(new QWidget), anchor(new QWidget(window)) {
    window->resize(800, 600);
    anchor->setGeometry(12, 65, 384, 48);
    window->show();
  }
  QWidget* window;
  QWidget* anchor;
};

std::shared_ptr<LibConfig::Config> PortConfig(const QByteArray& port) {
  auto config = std::make_shared<LibConfig::Config>();
  config->AddDataToConfig("dmx = { universeCount = 16; ports = ( { " + port + " } ); };\n");
  return config;
}

const QString kFirstPort = QStringLiteral("dmx,ports,0,");
}  // namespace

class PortOptionsFitTest : public QObject {
  Q_OBJECT

 private slots:
  void popovers_data() {
    FitRows::Columns();
    const QList<QSize> own = {QSize()};
    FitRows::Add(
        QStringLiteral("port-label"),
        [] {
          PortFitHost host;
          auto* window = new PortNameEditorWindow(host.anchor, PortConfig("name = \"Front of House\";"), kFirstPort,
                                                  nullptr, nullptr);
          return Made(host.window, window);
        },
        own);
    const QList<QPair<const char*, QByteArray>> functions{{"off", "direction = 0;"},
                                                          {"input", "direction = 1; universe = 12;"},
                                                          {"output", "direction = 2; universe = 3; speed = 4;"},
                                                          {"station-bus", "direction = 30; hubID = 17;"},
                                                          {"rs485", "direction = 23; portID = 5;"}};
    for (const auto& [name, port] : functions) {
      const QByteArray settings = port;
      FitRows::Add(
          QStringLiteral("port-dmx-%1").arg(QLatin1String(name)),
          [settings] {
            PortFitHost host;
            auto* window = new DMXOptionsWindow(host.anchor, PortConfig(settings), kFirstPort, nullptr, nullptr, 30);
            return Made(host.window, window);
          },
          own);
    }
    FitRows::Add(
        QStringLiteral("port-io"),
        [] {
          PortFitHost host;
          auto* window = new IOOptionsWindow(
              host.anchor,
              PortConfig(
                  "direction = 20; channels = ( { mode = 1; io = 64; }, { mode = 2; io = 7; }, { mode = 3; } );"),
              kFirstPort, nullptr, nullptr);
          return Made(host.window, window);
        },
        own);
    FitRows::Add(
        QStringLiteral("port-relay"),
        [] {
          PortFitHost host;
          auto* window =
              new RelayOptionsWindow(host.anchor, PortConfig("direction = 21; channels = ( { mode = 2; io = 12; } );"),
                                     kFirstPort, nullptr, nullptr);
          return Made(host.window, window);
        },
        own);
    FitRows::Add(
        QStringLiteral("port-midi"),
        [] {
          PortFitHost host;
          auto* window = new MIDIOptionsWindow(host.anchor, PortConfig("portID = 7;"), kFirstPort, nullptr, nullptr);
          return Made(host.window, window);
        },
        own);
    FitRows::Add(
        QStringLiteral("port-serial"),
        [] {
          PortFitHost host;
          auto* window = new SerialOptionsWindow(host.anchor, PortConfig("portID = 2;"), kFirstPort, nullptr, nullptr);
          return Made(host.window, window);
        },
        own);
  }
  void popovers() { FitRows::Check(); }
};

VS_TEST(PortOptionsFitTest)
#include "PortOptionsFit_test.moc"
