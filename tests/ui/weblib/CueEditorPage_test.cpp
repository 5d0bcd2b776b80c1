#include <QTest>

#include "../controls/DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "WebLibTestSupport.h"

using namespace WebLibTest;

namespace {
// Mask bytes with the bits of the listed channels set.
QByteArray Mask(int channels, const QList<int>& in) {
  QByteArray mask(channels / 8, '\0');
  for (int channel : in) mask[(channel - 1) / 8] = char(mask[(channel - 1) / 8] | (0x80 >> ((channel - 1) % 8)));
  return mask;
}

QJsonObject CueObject(const QByteArray& levels, const QByteArray& mask, const QString& effects = QString()) {
  QJsonObject cue{{"levels", QString::fromLatin1(levels.toBase64())},
                  {"mask", QString::fromLatin1(mask.toBase64())},
                  {"type", "0"}};
  if (!effects.isEmpty()) cue.insert("effects", effects);
  return cue;
}
}  // namespace

class CueEditorPageTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    mHarness = std::make_unique<Harness>();
    QVERIFY(Launch(viewer(), QStringLiteral("cue-editor")));
  }
  void cleanupTestCase() { mHarness.reset(); }
  void init() { Evaluate(viewer(), "window.seen = []"); }

  // In a narrow detail area the level tools wrap onto more rows: the last of them, Remove, stays
  // whole inside the view.
  void toolsStayInsideANarrowView() {
    const QSize before = viewer().size();
    viewer().resize(280, before.height());
    QVERIFY(WaitFor(viewer(), "window.innerWidth <= 280"));
    QVERIFY(WaitFor(viewer(), "[...document.querySelectorAll('.tool')].some(b => b.textContent === 'Remove')"));
    const bool inside = Evaluate(viewer(),
                                 "[...document.querySelectorAll('.tool')].every(b => b.offsetParent === null || "
                                 "b.getBoundingClientRect().right <= window.innerWidth)")
                            .toBool();
    viewer().resize(before);
    QVERIFY(inside);
  }

  void dataSentBeforeThePageConnectedArrives() {
    QSignalSpy ready(&viewer(), &WebLibViewer::PageReady);
    viewer().Launch("10.0.0.5", "cue-editor");
    viewer().SendMessage("editCueData", {Text(CueObject(QByteArray(24, '\0'), Mask(24, {3})))});
    viewer().SendMessage("editCueData", {Text(CueObject(QByteArray(40, '\0'), Mask(40, {3})))});
    QVERIFY(EventLoopWait::Until([&] { return !ready.isEmpty(); }, kTimeout));
    // Both arrive, in order: the page shows the second.
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch').length === 40"));
    Record(viewer());
  }

  void cueDataRoundTrips_data() {
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("badge");
    QByteArray levels(32, '\0');
    levels[0] = char(255);
    levels[31] = char(12);
    const QJsonObject cue = CueObject(levels, Mask(32, {1, 32}), "{\"effects\":[]}");
    QJsonObject answer = cue;
    answer.remove("type");
    QTest::newRow("cue") << Text(cue) << Text(answer) << "Cue";
    const QJsonObject plain = CueObject(levels, Mask(32, {1}));
    answer = plain;
    answer.remove("type");
    answer.insert("effects", "");
    QTest::newRow("cue without effects") << Text(plain) << Text(answer) << "Cue";
    QJsonObject preset = CueObject(levels, Mask(32, {1}), "opaque effect text");
    preset.insert("type", "2");
    preset.insert("zoneMask", QString::fromLatin1(Mask(32, {1, 2, 3}).toBase64()));
    answer = preset;
    answer.remove("type");
    answer.remove("zoneMask");
    QTest::newRow("preset") << Text(preset) << Text(answer) << "Preset";
    QTest::newRow("stream cue") << "{\"streamDuration\":4000}"
                                << "{\"streamDuration\":4000}"
                                << "Stream cue";
    QTest::newRow("no cue") << "{}"
                            << "{}"
                            << "No cue";
  }
  void cueDataRoundTrips() {
    QFETCH(QString, sent);
    QFETCH(QString, answer);
    QFETCH(QString, badge);
    QSignalSpy messages(&viewer(), &WebLibViewer::WebLibMessage);
    viewer().SendMessage("editCueData", {sent});
    QVERIFY(WaitFor(viewer(), QStringLiteral("document.querySelector('.badge').textContent === '%1'").arg(badge)));
    viewer().SendMessage("requestCueData");
    QVERIFY(
        EventLoopWait::Until([&] { return !messages.isEmpty() && messages.last()[0] == "currentCueData"; }, kTimeout));
    QCOMPARE(Text(messages.last()[1].value<QJsonValue>().toObject()),
             Text(QJsonDocument::fromJson(answer.toUtf8()).object()));
  }

  void streamCueShowsItsLength() {
    viewer().SendMessage("editCueData", {"{\"streamDuration\":3301}"});
    QVERIFY(WaitFor(
        viewer(), "document.querySelector('.stream-length') && document.querySelector('.stream-length').offsetParent"));
    QCOMPARE(Evaluate(viewer(), "document.querySelector('.stream-length').textContent").toString(),
             QStringLiteral("Recorded length 1:22.53"));
  }

  void typedLevelsChangeTheCue() {
    QSignalSpy messages(&viewer(), &WebLibViewer::WebLibMessage);
    viewer().SendMessage("editCueData", {Text(CueObject(QByteArray(2048, '\0'), Mask(2048, {2})))});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch').length === 512"));
    Type("1 thru 12 - 6 @ 50");
    QVERIFY(EventLoopWait::Until([&] { return !messages.isEmpty(); }, kTimeout));
    QCOMPARE(messages.first()[0].toString(), QStringLiteral("touchedChanged"));
    QCOMPARE(messages.first()[1].value<QJsonValue>().toObject().value("value"), QJsonValue(true));
    Type("2 rem");
    Type("1000 @ full");
    const QJsonObject data = CurrentData(messages);
    const QByteArray levels = QByteArray::fromBase64(data.value("levels").toString().toLatin1());
    const QByteArray mask = QByteArray::fromBase64(data.value("mask").toString().toLatin1());
    QCOMPARE(levels.size(), 2048);
    QCOMPARE(mask.size(), 256);
    for (int channel = 1; channel <= 12; ++channel) QCOMPARE(quint8(levels[channel - 1]), channel == 6 ? 0 : 128);
    QCOMPARE(quint8(levels[999]), 255);
    QCOMPARE(mask.left(2).toHex(), QByteArray("bbf0"));  // 1, 3-5, 7-12 in; 2 and 6 out
    QCOMPARE(quint8(mask[124]), 0x01);                   // channel 1000
    // The answer is what the panel stores: nothing is left to apply.
    QVERIFY(EventLoopWait::Until([&] { return messages.last()[0].toString() == QLatin1String("touchedChanged"); },
                                 kTimeout));
    QCOMPARE(messages.last()[1].value<QJsonValue>().toObject().value("value"), QJsonValue(false));
  }

  // The show's channels bound the banks and the channels typed; the cue's levels past them stay
  // as they are.
  void banksFollowTheShowsChannels_data() {
    QTest::addColumn<QJsonValue>("showChannels");
    QTest::addColumn<int>("banks");
    QTest::newRow("512-channel show") << QJsonValue(512) << 1;
    QTest::newRow("1024-channel show") << QJsonValue(1024) << 2;
    QTest::newRow("show's channels not sent") << QJsonValue(QJsonValue::Undefined) << 4;
  }
  void banksFollowTheShowsChannels() {
    QFETCH(QJsonValue, showChannels);
    QFETCH(int, banks);
    QSignalSpy messages(&viewer(), &WebLibViewer::WebLibMessage);
    QByteArray levels(2048, '\0');
    levels[1999] = char(77);
    QJsonObject cue = CueObject(levels, Mask(2048, {2000}));
    if (!showChannels.isUndefined()) cue.insert("showChannels", showChannels);
    viewer().SendMessage("editCueData", {Text(cue)});
    QVERIFY(WaitFor(viewer(), QStringLiteral("document.querySelectorAll('.page-tab').length === %1").arg(banks)));
    QCOMPARE(Evaluate(viewer(), "document.querySelector('.page-tab:last-child').textContent").toString(),
             QStringLiteral("%1\u2013%2").arg((banks - 1) * 512 + 1).arg(banks * 512));
    Type("1 @ full");
    Type("2000 @ full");
    const QByteArray stored = QByteArray::fromBase64(CurrentData(messages).value("levels").toString().toLatin1());
    QCOMPARE(stored.size(), 2048);
    QCOMPARE(quint8(stored[0]), 255);
    QCOMPARE(quint8(stored[1999]), banks * 512 >= 2000 ? 255 : 77);
  }

  void levelsBackToTheStoredOnesAreNotTouched() {
    QSignalSpy messages(&viewer(), &WebLibViewer::WebLibMessage);
    viewer().SendMessage("editCueData", {Text(CueObject(QByteArray(16, '\0'), Mask(16, {1})))});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch').length === 16"));
    Type("1 @ 40");
    Type("1 @ 0");
    QVERIFY(EventLoopWait::Until([&] { return messages.size() == 2; }, kTimeout));
    QCOMPARE(messages[0][1].value<QJsonValue>().toObject().value("value"), QJsonValue(true));
    QCOMPARE(messages[1][1].value<QJsonValue>().toObject().value("value"), QJsonValue(false));
  }

  void presetLevelsStayInsideTheZone() {
    QSignalSpy messages(&viewer(), &WebLibViewer::WebLibMessage);
    QJsonObject preset = CueObject(QByteArray(16, '\0'), Mask(16, {}));
    preset.insert("type", "2");
    preset.insert("zoneMask", QString::fromLatin1(Mask(16, {5, 6}).toBase64()));
    viewer().SendMessage("editCueData", {Text(preset)});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch.locked').length === 14"));
    Type("4 thru 7 @ full");
    const QByteArray levels = QByteArray::fromBase64(CurrentData(messages).value("levels").toString().toLatin1());
    QCOMPARE(levels.toHex(), QByteArray("00000000ffff00000000000000000000"));
    QVERIFY(WaitFor(viewer(),
                    "document.querySelector('.notice') && "
                    "document.querySelector('.notice').textContent.includes('outside the zone')"));
  }

  // A cue of as many channels as the one shown reuses its cells: none may keep the old state.
  void nextCueOfTheSameSizeShowsOnlyItsOwnState() {
    QByteArray levels(16, '\0');
    levels[0] = char(255);
    viewer().SendMessage("editCueData", {Text(CueObject(levels, Mask(16, {1, 2})))});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch').length === 16"));
    Type("1 thru 3");
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch.selected').length === 3"));
    levels.fill('\0');
    levels[2] = char(128);
    QJsonObject preset = CueObject(levels, Mask(16, {3}));
    preset.insert("type", "2");
    preset.insert("zoneMask", QString::fromLatin1(Mask(16, {3, 4}).toBase64()));
    viewer().SendMessage("editCueData", {Text(preset)});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch.locked').length === 14"));
    const QString cells = Evaluate(viewer(),
                                   "[...document.querySelectorAll('.ch')].slice(0, 4).map(c => c.className + '|' +"
                                   "c.lastChild.textContent + '|' + c.style.getPropertyValue('--fill') + '|' +"
                                   "c.getAttribute('aria-label') + '|' + c.getAttribute('aria-selected')).join('\\n')")
                              .toString();
    QCOMPARE(cells, QStringLiteral("ch locked|–|0%|Channel 1 not in the cue, outside the zone|false\n"
                                   "ch locked|–|0%|Channel 2 not in the cue, outside the zone|false\n"
                                   "ch in|50|50%|Channel 3 at 50 percent|false\n"
                                   "ch|–|0%|Channel 4 not in the cue|false"));
  }

  void fadersSetTheSelectedChannels() {
    QSignalSpy messages(&viewer(), &WebLibViewer::WebLibMessage);
    viewer().SendMessage("editCueData", {Text(CueObject(QByteArray(16, '\0'), Mask(16, {})))});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch').length === 16"));
    Type("3 thru 4");
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.fader-input').length === 2"));
    Evaluate(viewer(),
             "{ const f = document.querySelectorAll('.fader-input')[1]; f.value = '100';"
             "f.dispatchEvent(new Event('input', {bubbles: true})); }");
    const QByteArray levels = QByteArray::fromBase64(CurrentData(messages).value("levels").toString().toLatin1());
    QCOMPARE(levels.toHex(), QByteArray("000000ff000000000000000000000000"));
  }

  void effectsAreEditedAsAList() {
    QSignalSpy messages(&viewer(), &WebLibViewer::WebLibMessage);
    viewer().SendMessage("editCueData", {Text(CueObject(QByteArray(16, '\0'), Mask(16, {})))});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch').length === 16"));
    Type("5 thru 8");
    Evaluate(viewer(), "document.querySelector('.tab[data-tab=effects]').click()");
    Evaluate(
        viewer(),
        "[...document.querySelectorAll('.effects-view button')].find(b => b.textContent === 'Add Effect').click()");
    Evaluate(viewer(),
             "{ const s = document.querySelector('.effects-table select'); s.value = 'square';"
             "s.dispatchEvent(new Event('change')); }");
    const QJsonObject data = CurrentData(messages);
    QCOMPARE(data.value("effects").toString(),
             QStringLiteral("{\"effects\":[{\"kind\":\"square\",\"channels\":\"5 thru 8\",\"low\":0,\"high\":100,"
                            "\"period\":2,\"spread\":0}]}"));
    QVERIFY(WaitPainted(viewer()));
    DrawnControlTest::Keep(DrawnControlTest::Grab(mHarness->window), QStringLiteral("weblib-cue-effects"));
    Evaluate(viewer(), "document.querySelector('.tab[data-tab=levels]').click()");
  }

  void commandLineGrammar_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("result");
    QTest::newRow("range at level") << "1 thru 4 @ 50"
                                    << "{\"channels\":[1,2,3,4],\"level\":128,\"remove\":false,\"error\":null}";
    QTest::newRow("plus and minus") << "1>5-3,9"
                                    << "{\"channels\":[1,2,4,5,9],\"level\":null,\"remove\":false,\"error\":null}";
    QTest::newRow("reversed range") << "4 thru 2 at full"
                                    << "{\"channels\":[2,3,4],\"level\":255,\"remove\":false,\"error\":null}";
    QTest::newRow("selection") << "@ out"
                               << "{\"channels\":null,\"level\":0,\"remove\":false,\"error\":null}";
    QTest::newRow("remove") << "7 rem"
                            << "{\"channels\":[7],\"level\":null,\"remove\":true,\"error\":null}";
    QTest::newRow("too high")
        << "1 @ 101"
        << "{\"channels\":null,\"level\":null,\"remove\":false,\"error\":\"Levels go from 0 to 100.\"}";
    QTest::newRow("no channel")
        << "0 @ 5"
        << "{\"channels\":null,\"level\":null,\"remove\":false,\"error\":\"Channel 0 does not exist (1 to 512).\"}";
    QTest::newRow("past the end")
        << "500 thru 513"
        << "{\"channels\":null,\"level\":null,\"remove\":false,\"error\":\"Channel 513 does not exist (1 to 512).\"}";
    QTest::newRow("word") << "1 thru x"
                          << "{\"channels\":null,\"level\":null,\"remove\":false,\"error\":\"\\\"thru\\\" needs a "
                             "channel number after it.\"}";
  }
  void commandLineGrammar() {
    QFETCH(QString, command);
    QFETCH(QString, result);
    // An inline module resolves the model beside the page, as the page's own modules do.
    Evaluate(viewer(),
             QStringLiteral("{ window.parsed = null; const s = document.createElement('script'); s.type = 'module';"
                            "s.textContent = \"import { parseCommand } from './js/cue-model.js';"
                            "window.parsed = JSON.stringify(parseCommand(\" + JSON.stringify(%1) + \", 512));\";"
                            "document.head.append(s); }")
                 .arg(Quoted(command)));
    QVERIFY(WaitFor(viewer(), "window.parsed"));
    QCOMPARE(Evaluate(viewer(), "window.parsed").toString(), result);
  }

  void suspendingLeavesTheCommandLine() {
    viewer().SendMessage("editCueData", {Text(CueObject(QByteArray(16, '\0'), Mask(16, {})))});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch').length === 16"));
    Evaluate(viewer(), "document.querySelector('.command-input').focus()");
    QVERIFY(WaitFor(viewer(), "document.activeElement === document.querySelector('.command-input')"));
    viewer().SendMessage("cueEditorSuspended");
    QVERIFY(WaitFor(viewer(), "document.activeElement !== document.querySelector('.command-input')"));
  }

  void screenshots_data() { DrawnControlTest::AppearanceRows(); }
  void screenshots() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    QByteArray levels(2048, '\0');
    QList<int> in;
    for (int channel = 1; channel <= 40; ++channel) {
      levels[channel - 1] = char((channel * 37) % 256);
      in << channel;
    }
    viewer().SendMessage("editCueData", {Text(CueObject(levels, Mask(2048, in)))});
    QVERIFY(WaitFor(viewer(),
                    QStringLiteral("document.documentElement.dataset.scheme === '%1'").arg(dark ? "dark" : "light")));
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.ch').length === 512"));
    Type("9 thru 20");
    Type("@ 80");
    Evaluate(viewer(), "document.getElementById('notices').replaceChildren()");
    QVERIFY(WaitPainted(viewer()));
    DrawnControlTest::Keep(DrawnControlTest::Grab(mHarness->window),
                           QStringLiteral("weblib-cue-editor-") + (dark ? "dark" : "light"));
  }

 private:
  WebLibViewer& viewer() { return *mHarness->viewer; }

  void Type(const QString& command) {
    Evaluate(viewer(), QStringLiteral("{ const c = document.querySelector('.command-input'); c.value = %1;"
                                      "c.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true})); }")
                           .arg(Quoted(command)));
  }

  QJsonObject CurrentData(QSignalSpy& messages) {
    viewer().SendMessage("requestCueData");
    QJsonObject data;
    (void)EventLoopWait::Until(
        [&] {
          for (const QList<QVariant>& m : messages)
            if (m[0] == "currentCueData") data = m[1].value<QJsonValue>().toObject();
          return !data.isEmpty();
        },
        kTimeout);
    return data;
  }

  std::unique_ptr<Harness> mHarness;
};

VS_TEST(CueEditorPageTest)
#include "CueEditorPage_test.moc"
