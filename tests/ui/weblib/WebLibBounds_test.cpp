// Every request that takes a list or a text from the page, at, one past and far past its bound,
// answered as the desktop shows it (the real menu, message box and popovers, laid out and drawn):
// no crash, time and peak memory within JsonForms' bounds, what is shown cut and ending in "…",
// what was left out said, and the page answered with its own whole text. Then the web library's
// readers of JSON (a request's parameter, a message's argument) crossed with JsonForms.
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "JsonForms.h"
#include "MessageBoxPresenter.h"
#include "ScopedInstall.h"
#include "ScopedLog.h"
#include "StringHelpers.h"
#include "TestRegistry.h"
#include "WebLibMenus.h"
#include "WebLibMessage.h"
#include "WebLibPresenter.h"
#include "WebLibRequest.h"
#include "WebLibTestSupport.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "help/HelpPopover.h"
#include "popovers/VSScriptWindow.h"

using namespace WebLibTest;

namespace {
// Shows every menu and dialog as the desktop does, lets it lay itself out and paint, keeps what
// it showed and answers with the entry named `pick` (none when no entry has that text) or `answer`.
class WebLibBoundsPresenter : public WebLibPresenter, public DialogPresenter {
 public:
  QAction* PopUp(QMenu& menu, const std::optional<QPoint>&) override {
    menu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    menu.close();
    menus << Captions(menu);
    for (QAction* action : menu.actions())
      if (action->text() == pick) return action;
    return nullptr;
  }
  std::optional<QString> ChooseFile(const QString&, const QStringList&, const QString&) override { return {}; }
  bool ChooseFixture(const std::function<void(const DMXMode&)>&) override { return false; }
  Button ShowModal(const MessageDialog& dialog) override {
    std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(dialog));
    box->show();
    QCoreApplication::processEvents();
    dialogs << dialog;
    return answer;
  }

  // Every entry's text, a submenu's entries after it, indented by a space.
  static QStringList Captions(const QMenu& menu, const QString& indent = QString()) {
    QStringList captions;
    for (const QAction* action : menu.actions()) {
      captions << indent + action->text();
      if (action->menu()) captions << Captions(*action->menu(), indent + u' ');
    }
    return captions;
  }

  QString pick;
  Button answer = Button::Action;
  QList<QStringList> menus;
  QList<MessageDialog> dialogs;

 private:
  ScopedInstall<WebLibPresenter> mMenus{this};
  ScopedInstall<DialogPresenter> mDialogs{this};
};

QString WebLibBoundsText(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// `count` entries "Entry 0" …, each with a submenu of `inner` entries when `inner` is above 0.
QJsonArray WebLibBoundsEntries(int count, int inner = 0) {
  QJsonArray entries;
  for (int i = 0; i < count; ++i) {
    QJsonObject entry{{"name", QStringLiteral("Entry %1").arg(i)}, {"tag", i}};
    if (inner > 0) entry.insert("submenu", WebLibBoundsEntries(inner));
    entries.append(entry);
  }
  return entries;
}

QString WebLibBoundsWords(qsizetype characters) {
  QString text;
  while (text.size() < characters) text += QStringLiteral("Words of the page. ");
  return text.left(characters);
}

const QString kWebLibBoundsCutNote = QStringLiteral("(The page's text is longer: the rest is not shown.)");
}  // namespace

class WebLibBoundsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Harness> mHarness;
  WebLibViewer& viewer() { return *mHarness->viewer; }

  // Answers the request as the page makes it, held to the bounds of time and memory.
  WebLibViewer::Reply Answered(const QString& name, const QString& parameter) {
    WebLibViewer::Reply reply;
    const JsonForms::Cost cost = JsonForms::Measure([&] { reply = viewer().HandleRequest(name, {parameter}); });
    [&] {
      QVERIFY2(cost.processorMs <= JsonForms::kMostProcessorMs, qPrintable(QString::number(cost.processorMs)));
      QVERIFY2(cost.bytes <= JsonForms::MostBytes(parameter.size() * 2),
               qPrintable(QString::number(cost.bytes >> 20) + " MB"));
    }();
    return reply;
  }

  static VSScriptWindow* ScriptWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<VSScriptWindow*>(widget); window && window->isVisible() && !window->closing())
        return window;
    return nullptr;
  }

 private slots:
  void initTestCase() { mHarness = std::make_unique<Harness>(); }
  void cleanupTestCase() { mHarness.reset(); }

  // A menu shows at most its bound of entries, its submenus' included; each list that loses
  // entries ends in one that says how many. A request longer than any menu is refused unread.
  void menuEntriesAreBounded_data() {
    QTest::addColumn<QJsonArray>("menu");
    QTest::addColumn<QStringList>("notes");  // the left-out entries' notes, outermost last
    QTest::addColumn<QString>("error");      // part of the refusal; empty when shown
    const int bound = int(WebLibMenus::kMostEntries);
    QTest::newRow("at the bound") << WebLibBoundsEntries(bound) << QStringList() << QString();
    QTest::newRow("one past") << WebLibBoundsEntries(bound + 1) << QStringList{"1 more entry is not shown."}
                              << QString();
    QTest::newRow("far past") << WebLibBoundsEntries(50000)
                              << QStringList{QStringLiteral("%1 more entries are not shown.").arg(50000 - bound)}
                              << QString();
    // 20 submenus of 100: two whole, the third cut after 53, the 17 others left out.
    QTest::newRow("in submenus") << WebLibBoundsEntries(20, 100)
                                 << QStringList{" 47 more entries are not shown.", "17 more entries are not shown."}
                                 << QString();
    QTest::newRow("request far past its bound") << WebLibBoundsEntries(200000) << QStringList() << "more than";
  }
  void menuEntriesAreBounded() {
    QFETCH(QJsonArray, menu);
    QFETCH(QStringList, notes);
    QFETCH(QString, error);
    WebLibBoundsPresenter presenter;
    const WebLibViewer::Reply reply =
        Answered(QStringLiteral("popupMenu"), WebLibBoundsText({{"x", 10}, {"y", 10}, {"menu", menu}}));
    if (!error.isEmpty()) {
      QVERIFY2(reply.error.contains(error), qPrintable(reply.error));
      QVERIFY(presenter.menus.isEmpty());
      return;
    }
    QCOMPARE(presenter.menus.size(), 1);
    const QStringList entries = presenter.menus.first();
    QStringList told;
    for (const QString& entry : std::as_const(entries))
      if (entry.endsWith(QStringLiteral("not shown."))) told << entry;
    QCOMPARE(told, notes);
    QCOMPARE(entries.size() - told.size(), WebLibMenus::kMostEntries);
  }

  // A name is shown cut to its bound and ends in "…", and the page hears the whole name.
  void menuTextsAreBounded_data() {
    QTest::addColumn<qsizetype>("length");
    const qsizetype bound = WebLibMenus::kLongestName;
    QTest::newRow("name at the bound") << bound;
    QTest::newRow("name one past") << bound + 1;
    QTest::newRow("name far past") << qsizetype(1 << 20);
  }
  void menuTextsAreBounded() {
    QFETCH(qsizetype, length);
    WebLibBoundsPresenter presenter;
    const QString name = WebLibBoundsWords(length);
    presenter.pick = StringExtensions::CutText(name, WebLibMenus::kLongestName);
    const WebLibViewer::Reply reply =
        Answered(QStringLiteral("popupMenu"), WebLibBoundsText({{"menu", QJsonArray{QJsonObject{{"name", name}}}}}));
    QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
    QCOMPARE(presenter.menus.size(), 1);
    const QString shown = presenter.menus.first().first();
    QVERIFY(shown.size() <= WebLibMenus::kLongestName);
    QCOMPARE(shown.endsWith(u'…'), length > WebLibMenus::kLongestName);
    QCOMPARE(reply.text, name);
  }

  // The dialog shows each text cut to its bound, ending in "…", and says when it cut one; the
  // page hears the caption it gave, whole.
  void dialogTextsAreCut_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("bound");
    const struct {
      const char* key;
      qsizetype bound;
    } texts[] = {{"message", WebLibViewer::kLongestDialogMessage},
                 {"explanation", WebLibViewer::kLongestDialogExplanation},
                 {"actionButton", WebLibViewer::kLongestDialogCaption}};
    for (const auto& text : texts) {
      QTest::newRow(qPrintable(QString::fromLatin1(text.key) + " at the bound")) << text.key << text.bound << text.bound;
      QTest::newRow(qPrintable(QString::fromLatin1(text.key) + " one past")) << text.key << text.bound + 1 << text.bound;
      QTest::newRow(qPrintable(QString::fromLatin1(text.key) + " far past")) << text.key << qsizetype(1 << 20) << text.bound;
    }
  }
  void dialogTextsAreCut() {
    QFETCH(QString, key);
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, bound);
    WebLibBoundsPresenter presenter;
    const QString text = WebLibBoundsWords(length);
    QJsonObject payload{{"message", "Message"}, {"explanation", "Explanation"}, {"actionButton", "Go"}};
    payload.insert(key, text);
    const WebLibViewer::Reply reply =
        Answered(QStringLiteral("displayDialog"), WebLibBoundsText({{"uuid", "d1"}, {"type", 1}, {"payload", payload}}));
    QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
    QCOMPARE(presenter.dialogs.size(), 1);
    const MessageDialog& shown = presenter.dialogs.first();
    const QString cut = StringExtensions::CutText(text, bound);
    const bool past = length > bound;
    QCOMPARE(cut.endsWith(u'…'), past);
    if (key == u"message") QCOMPARE(shown.message, cut);
    if (key == u"actionButton") QCOMPARE(shown.actionCaption, cut);
    const QString explanation = key == u"explanation" ? cut : QStringLiteral("Explanation");
    QCOMPARE(shown.explanation, past ? explanation + QStringLiteral("\n\n") + kWebLibBoundsCutNote : explanation);
    QCOMPARE(reply.text, key == u"actionButton" ? text : QStringLiteral("Go"));
  }

  // A script popover edits a script up to its bound and refuses a longer one, which it would store
  // back cut; a help popover shows its page cut to its bound.
  void popoverTextsAreBounded_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("refused");
    const qsizetype script = WebLibViewer::kLongestPopoverScript;
    const qsizetype content = WebLibViewer::kLongestPopoverContent;
    QTest::newRow("script at the bound") << 1 << script << false;
    QTest::newRow("script one past") << 1 << script + 1 << true;
    QTest::newRow("script far past") << 1 << qsizetype(1 << 20) << true;
    QTest::newRow("help at the bound") << 2 << content << false;
    QTest::newRow("help one past") << 2 << content + 1 << false;
    QTest::newRow("help far past") << 2 << qsizetype(1 << 20) << false;
  }
  void popoverTextsAreBounded() {
    QFETCH(int, type);
    QFETCH(qsizetype, length);
    QFETCH(bool, refused);
    const QString text = WebLibBoundsWords(length);
    const WebLibViewer::Reply reply = Answered(
        QStringLiteral("popover"),
        WebLibBoundsText({{"uuid", "p1"}, {"type", type}, {"payload", QJsonObject{{type == 1 ? "script" : "content", text}}}}));
    QCOMPARE(!reply.error.isEmpty(), refused);
    VSScriptWindow* script = ScriptWindow();
    HelpPopoverHelper& help = HelpPopoverHelper::Instance();
    if (type == 1 && !refused) {
      QVERIFY(script);
      QCOMPARE(script->ScriptTextArea()->toPlainText(), text);
    } else if (type == 1) {
      QVERIFY2(reply.error.contains(QString::number(WebLibViewer::kLongestPopoverScript)), qPrintable(reply.error));
      QVERIFY(!script);
    } else {
      QVERIFY(help.isVisible());
      const QString page = help.HTMLView()->toPlainText().trimmed();
      QCOMPARE(page, StringExtensions::CutText(text, WebLibViewer::kLongestPopoverContent).trimmed());
    }
    if (script) script->CancelButton()->click();
    help.hide();
  }

  // The web library's readers of JSON take every form in bounded time and memory and tell
  // JsonReading's reason for each they refuse: a request's parameter (the reply's error; a file's
  // data is the longest any request takes), a panel's message, which refuses a form longer than it
  // unread, and a text sent to the page (the log).
  void pageJsonReadersTakeEveryForm_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("form");
    const QList<JsonForms::Form> forms = JsonForms::All();
    for (int f = 0; f < forms.size(); ++f)
      for (const char* reader : {"request parameter", "panel message", "message argument"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(reader), forms[f].name)))
            << QString::fromLatin1(reader) << f;
  }
  void pageJsonReadersTakeEveryForm() {
    QFETCH(QString, reader);
    QFETCH(int, form);
    static const QList<JsonForms::Form> forms = JsonForms::All();
    const JsonForms::Form& shape = forms.at(form);
    const QString text = QString::fromUtf8(shape.text);
    const QString panel = QStringLiteral("panelMessage");
    QString refusal = shape.refusal;
    if (reader == u"panel message" && text.size() > WebLibRequest::LongestParameter(panel))
      refusal = QStringLiteral("with a parameter of more than %1 characters").arg(WebLibRequest::LongestParameter(panel));
    ScopedLog log;
    QString told;
    const JsonForms::Cost cost = JsonForms::Measure([&] {
      if (reader == u"request parameter") {
        told = WebLibRequest::Parse(QStringLiteral("saveFile"), {text}).error;
      } else if (reader == u"panel message") {
        const WebLibRequest::Parsed parsed = WebLibRequest::Parse(panel, {text});
        told = parsed.error;
        if (parsed.request && !parsed.request->message.isObject()) told = QStringLiteral("no object");
      } else {
        const QJsonArray values = WebLibMessage::Arguments({text});
        told = log.all();
        if (shape.refusal.isEmpty() && !values.at(0).isObject()) told += QStringLiteral("no object");
      }
    });
    QVERIFY2(cost.processorMs <= JsonForms::kMostProcessorMs, qPrintable(QString::number(cost.processorMs)));
    QVERIFY2(cost.bytes <= JsonForms::MostBytes(shape.text.size() * 3),
             qPrintable(QString::number(cost.bytes >> 20) + " MB"));
    if (refusal.isEmpty())
      QVERIFY2(told.isEmpty(), qPrintable(told.left(300)));
    else
      QVERIFY2(told.contains(refusal), qPrintable(told.left(300)));
  }
};

VS_TEST(WebLibBoundsTest)
#include "WebLibBounds_test.moc"
