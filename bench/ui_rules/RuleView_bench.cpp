// Costs of the rule editor view on a rule of 50 phrases: laying every row out, painting it whole,
// and the two kinds of change. A keystroke in a field stores the text and places the parts again
// but makes no part, and repaints only the field's row; a menu choice rebuilds only the row of its
// phrase (a new whenever subject, which the condition menus follow, rebuilds them all).
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <cstdio>

#include "TestRegistry.h"
#include "view/VSRuleView.h"

namespace {
// A whenever phrase, 19 conditions and 30 actions of every sort.
QString FiftyPhrases() {
  const QChar gs(29), rs(30), us(31);
  const QStringList conditions = {"A:501|3|7|30|0|1", "O:503|4|3|15|2026", "A:541|mode|3|10", "A:521|4|2", "O:502|5"};
  const QStringList actions = {"T:920|5|50|2|3", "T:930|5|*",      "T:901|Cue 1 Go",
                               "T:940|3|ON|2",   "T:914|50|2|1.5", "T:910|12|*"};
  QStringList c;
  QStringList a;
  for (int i = 0; i < 19; ++i) c << conditions[i % conditions.size()];
  for (int i = 0; i < 30; ++i) a << actions[i % actions.size()];
  QString text = QStringLiteral("W:121|4|2|3") + gs + c.join(rs) + gs + a.join(rs);
  return text.replace(QLatin1Char('|'), us);
}

template <typename Operation>
double Microseconds(int rounds, Operation operation) {
  QElapsedTimer timer;
  timer.start();
  for (int round = 0; round < rounds; ++round) operation();
  return double(timer.nsecsElapsed()) / rounds / 1000.0;
}
}  // namespace

class RuleViewBench : public QObject {
  Q_OBJECT
 private slots:
  void fiftyPhrases() {
    VSRuleView view;
    view.resize(900, 44);
    auto rule = std::make_shared<VSRule>(FiftyPhrases());
    view.setRule(rule);
    QCOMPARE(view.height(), 26 * 50 + 18);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    const VSRulePart::Phrase action = rule->actions[15];
    const VSRulePart::Part channel = [&] {
      for (const auto& part : view.parts())
        if (part->phrase == action && part->type == VSRulePart::TextField) return part;
      return VSRulePart::Part();
    }();
    QVERIFY(channel);
    const QRect row(0, int(channel->y), view.width(), VSRuleView::kRowPitch);
    const qsizetype partCount = view.parts().size();

    const double layout = Microseconds(50, [&] { view.LayoutParts(); });
    const double paint = Microseconds(20, [&] { view.render(&image); });
    bool odd = false;
    const double keystroke = Microseconds(200, [&] {
      odd = !odd;
      view.ChangeData(action, 1, odd ? QStringLiteral("55") : QStringLiteral("5"), false);
      view.render(&image, row.topLeft(), QRegion(row));
    });
    const double choice = Microseconds(50, [&] {
      odd = !odd;
      view.ChangeData(action, 0, odd ? QStringLiteral("922") : QStringLiteral("920"), true);
    });
    const double wheneverChoice = Microseconds(50, [&] {
      odd = !odd;
      view.ChangeData(rule->whenever, 0, odd ? QStringLiteral("123") : QStringLiteral("121"), true);
    });
    std::printf("%-40s %10s\n", "rule of 50 phrases", "us");
    std::printf("%-40s %10.0f\n", "lay out every row", layout);
    std::printf("%-40s %10.0f\n", "paint the whole view", paint);
    std::printf("%-40s %10.0f\n", "keystroke in a field (and its row)", keystroke);
    std::printf("%-40s %10.0f\n", "menu choice in an action row", choice);
    std::printf("%-40s %10.0f\n", "new whenever subject (every row)", wheneverChoice);
    std::printf("parts: %lld\n", static_cast<long long>(partCount));
  }
};

VS_TEST(RuleViewBench)
#include "RuleView_bench.moc"
