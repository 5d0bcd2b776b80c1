// Costs of drawing command lines: the display under a script editor or the console redraws its
// line at every key stroke and reads it afresh each time.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "Talvic.h"
#include "TalvicCommand.h"
#include "TestRegistry.h"
#include "base/TalvicDisplay.h"
#include "base/TalvicDrawing.h"

class TalvicDisplayBench : public QObject {
  Q_OBJECT
 private slots:
  // One parsed command of seven entries with a hint, and the unread rest.
  void drawCommandLine() {
    const Talvic script(QStringLiteral("At Cue #12 Log 50% // house @@ junk"));
    const QList<TalvicCommand> commands = script.GetCommands();
    QImage image(600, 24, QImage::Format_RGB32);
    QPainter painter(&image);
    QBENCHMARK {
      qint64 x = 4;
      for (const TalvicCommand& command : commands) TalvicDrawing::DrawTalvicCommand(painter, x, 16, command, true);
      TalvicDrawing::DrawUnparsedString(painter, script.unparsedStr, x, 16, true);
    }
  }

  // 1,000 different lines, as scrolling through a long macro would show them.
  void repaintThousandLines() {
    const QStringList shapes{
        QStringLiteral("Channel %1 Fade 2-5/3 At 50%"),
        QStringLiteral("If (Channel %1 > 10) Then Cue 12.5 Go Endif // next"),
        QStringLiteral("Record Fade 3 Name \"Look %1\" Stream 12"),
        QStringLiteral("Button 1.%1 At FL Log ! \"pressed\" + %1"),
    };
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << shapes[i % shapes.size()].arg(i);
    TalvicDisplay display;
    display.resize(376, 22);
    display.setLineNumber(12);
    QImage image(376, 22, QImage::Format_RGB32);
    QBENCHMARK {
      for (const QString& line : lines) {
        display.setCodeString(line);
        display.render(&image);
      }
    }
  }
};

VS_TEST(TalvicDisplayBench)
#include "TalvicDisplay_bench.moc"
