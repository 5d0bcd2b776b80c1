// Pictures of the sounds and web pages sections with a file selected, in the light and dark
// desktop palettes, at 800×600 and the default size with 10 pt and 12 pt fonts; their controls
// fit the panel.
#include <QTest>

#include "../lists/ListEditorTestSupport.h"
#include "DesktopAppearance.h"
#include "HelpExtensions.h"
#include "SoundsEditorPanel.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "lists/VSFileBrowserListBox.h"

class FileBrowserPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void picture_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("item");
    for (const bool dark : {false, true}) {
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " sounds")) << dark << QStringLiteral("Sounds");
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " web")) << dark << QStringLiteral("Web Pages");
    }
  }
  void picture() {
    QFETCH(bool, dark);
    QFETCH(QString, item);
    DesktopAppearance::ScopedAppearance appearance(dark);
    ListEditorTest::Show show([] { SoundsEditorPanel::Register(); },
                              {EditorPanelRegistry::kSounds, EditorPanelRegistry::kWeb});
    QVERIFY(show.Start({{"audio/door chime.wav", QByteArray(48000, 'a')},
                        {"audio/music/", QByteArray()},
                        {"audio/thunder.mp3", QByteArray(1200, 'b')},
                        {"web/index.html", QByteArray("<html></html>")},
                        {"web/css/", QByteArray()},
                        {"web/logo.png", QByteArray(5000, 'c')}}));
    show.window->SelectItemByName(item, QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<FileBrowserPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    VSFileBrowserListBox* list = panel->ObjectList();
    QTRY_COMPARE(list->RowCount(), 3);
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(1).center());
    const QString name = item == QLatin1String("Sounds") ? QStringLiteral("SoundsEditor") : QStringLiteral("WebEditor");
    const QStringList problems =
        WindowFit::Shoot(*show.window, name + u'-' + DesktopAppearance::Name(dark), QSize(1000, 760));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }
};

VS_TEST(FileBrowserPicturesTest)
#include "FileBrowserPictures_test.moc"
