// A simulated Vestro controller for working on the program by hand (scripts/controller-simulator
// starts it in a venue network together with the program). Serves a demo show and every show
// folder named on the command line, answers discovery, and runs until interrupted.
//
//   controller-simulator [--port N] [--password P] [SHOW_FOLDER...]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "ControllerSimulator.h"

namespace {
std::atomic_bool gStop{false};

// The demo show: a configuration with one universe and the folders every show has.
bool WriteDemoShow(ApachePeer& card) {
  const QByteArray config =
      "name = \"Demo\";\ndmx = {\n    universeCount = 1;\n    universes = (\n        {\n"
      "            name = \"Universe 1\";\n            channels = 512;\n        }\n    );\n};\n";
  bool written = card.WriteFile(QStringLiteral("shows/Demo/show.cfg"), config);
  for (const char* folder : {"cues", "presets", "functions", "handlers", "plugins", "fixtures"}) {
    written = card.MakeFolder(QStringLiteral("shows/Demo/") + QLatin1String(folder)) && written;
  }
  return written;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A simulated Vestro controller on this network."));
  parser.addHelpOption();
  parser.addOption({QStringLiteral("port"), QStringLiteral("Port of the controller (80 as on a venue)."),
                    QStringLiteral("N"), QStringLiteral("80")});
  parser.addOption({QStringLiteral("password"), QStringLiteral("The administrator's password."),
                    QStringLiteral("P"), QStringLiteral("secret")});
  parser.addPositionalArgument(QStringLiteral("folders"), QStringLiteral("Show folders to serve as well."));
  parser.process(application);

  ControllerSimulator::Identity identity;
  identity.activeShow = QStringLiteral("Demo");
  ControllerSimulator simulator;
  if (!simulator.Start(identity, quint16(parser.value(QStringLiteral("port")).toUInt()),
                       parser.value(QStringLiteral("password")))) {
    std::fprintf(stderr, "%s\n", qPrintable(simulator.errorText()));
    return 1;
  }
  bool laidOut = WriteDemoShow(simulator.card());
  for (const QString& folder : parser.positionalArguments()) {
    laidOut = simulator.AddShow(QFileInfo(folder).fileName(), folder) && laidOut;
  }
  if (!laidOut) {
    std::fprintf(stderr, "cannot lay out the shows on the card\n");
    return 1;
  }
  std::printf("controller \"%s\" (%s) at %s, user admin, card %s\n", qPrintable(identity.deviceName),
              qPrintable(identity.serialNumber), qPrintable(simulator.address()),
              qPrintable(simulator.card().root()));
  std::fflush(stdout);

  std::signal(SIGINT, [](int) { gStop = true; });
  std::signal(SIGTERM, [](int) { gStop = true; });
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &application, [&] {
    for (const QString& line : simulator.controller().Lines()) std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    if (gStop) application.quit();
  });
  watch.start(100);
  return application.exec();
}
