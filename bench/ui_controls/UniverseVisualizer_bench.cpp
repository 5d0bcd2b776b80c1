// Costs of the two live strips: the network monitor repaints the universe visualiser for every
// frame it shows, and the command-language display redraws its line at every key stroke.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "Talvic.h"
#include "TestRegistry.h"
#include "base/TalvicDrawing.h"
#include "base/UniverseVisualizer.h"

namespace {

class TextToken : public TalvicToken {
 public:
  TextToken(qint64 kind, QString text) : mText(std::move(text)) { type = kind; }
  QString ToStr() const override { return mText; }

 private:
  QString mText;
};

// "GO <cue> #12 LEVEL 50% <time> // house", as one command of seven tokens.
std::shared_ptr<TalvicCommand> TypicalCommand() {
  auto command = std::make_shared<TalvicCommand>();
  const QList<QPair<qint64, QString>> tokens{
      {TalvicToken::Keyword, QStringLiteral("GO")},          {TalvicToken::TypedString, QStringLiteral("#cue#")},
      {TalvicToken::Number, QStringLiteral("#12")},          {TalvicToken::Keyword, QStringLiteral("LEVEL")},
      {TalvicToken::Number, QStringLiteral("50%")},          {TalvicToken::TypedString, QStringLiteral("#time#")},
      {TalvicToken::LineComment, QStringLiteral("// house")}};
  for (const auto& [kind, text] : tokens) command->params.append(std::make_shared<TextToken>(kind, text));
  return command;
}

}  // namespace

class UniverseVisualizerBench : public QObject {
  Q_OBJECT
 private slots:
  void paintFullUniverse_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("bars") << 0;
    QTest::newRow("RGB") << 1;
    QTest::newRow("RGBAW") << 4;
  }
  void paintFullUniverse() {
    QFETCH(int, mode);
    QByteArray data(512, '\0');
    for (int i = 0; i < 512; ++i) data[i] = char(i * 37 % 256);
    UniverseVisualizer visualizer;
    visualizer.resize(516, 39);
    visualizer.setData(data);
    visualizer.setMode(UniverseVisualizer::DisplayType(mode));
    QImage image(516, 39, QImage::Format_RGB32);
    QBENCHMARK { visualizer.render(&image); }
  }

  void drawCommandLine() {
    const std::shared_ptr<TalvicCommand> command = TypicalCommand();
    QImage image(600, 24, QImage::Format_RGB32);
    QPainter painter(&image);
    QBENCHMARK {
      qint64 x = 4;
      TalvicDrawing::DrawTalvicCommand(painter, x, 16, *command, true);
      TalvicDrawing::DrawUnparsedString(painter, QStringLiteral("@@ junk"), x, 16, true);
    }
  }
};

VS_TEST(UniverseVisualizerBench)
#include "UniverseVisualizer_bench.moc"
