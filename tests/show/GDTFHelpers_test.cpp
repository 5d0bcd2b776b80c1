#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <libconfig.h++>

#include "GDTFHelpers.h"
#include "GDTFTestPackages.h"
#include "RuntimeException.h"
#include "ScopedLocale.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"

using GDTFHelpers::json;

namespace {
using GDTFTestPackages::Description;
using GDTFTestPackages::MakeZip;

bool WriteFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The element named by the first tag of `xml` (parsed as a whole document).
struct Parsed {
  explicit Parsed(const QByteArray& xml) : root(GDTFHelpers::XmlElement::Parse(xml)) {}
  std::shared_ptr<const GDTFHelpers::XmlElement> root;
};

std::string Compact(const json& value) { return GDTFHelpers::DescriptionText(value, -1); }
}  // namespace

class GDTFPackageTest : public QObject {
  Q_OBJECT
 private slots:
  void unpackAndLoad() {
    QTemporaryDir dir;
    const QByteArray xml = Description(
        "Name=\"Spot\" ShortName=\"SP\" LongName=\"Spot 300\" Manufacturer=\"Acme\" Description=\"A spot\" "
        "FixtureTypeID=\"11111111-2222-3333-4444-555555555555\" Thumbnail=\"thumb\"",
        "<Revisions><Revision Date=\"2020-01-01T10:00:00\" Text=\"old\"/>"
        "<Revision Date=\"2021-05-05T08:00:00\" Text=\"new\"/></Revisions>"
        "<DMXModes><DMXMode Name=\"abc\"><DMXChannels><DMXChannel Offset=\"1,2\"/><DMXChannel Offset=\"3\"/>"
        "<DMXChannel Offset=\"None\"/></DMXChannels></DMXMode><DMXMode Name=\"abc\"/>"
        "<DMXMode Name=\"wide\"><DMXChannels><DMXChannel Offset=\"4,5\"/><DMXChannel Offset=\"1\"/>"
        "</DMXChannels></DMXMode></DMXModes>");
    const QString package = dir.filePath("spot.gdtf");
    QVERIFY(WriteFile(package, MakeZip({{"description.xml", xml}, {"wheels/gobo_star.png", "PNG"}})));
    const QString folder = dir.filePath("spot");
    QVERIFY(QDir().mkpath(folder));
    QStringList errors;
    QVERIFY(GDTFHelpers::UnpackGDTF(package, folder, errors));
    QVERIFY(errors.isEmpty());
    QFile gobo(folder + "/wheels/gobo_star.png");
    QVERIFY(gobo.open(QIODevice::ReadOnly));
    QCOMPARE(gobo.readAll(), QByteArray("PNG"));

    auto definition = GDTFHelpers::LoadGDTF(folder);
    QVERIFY(definition);
    QCOMPARE(definition->fixtureTypeID, QString("11111111222233334444555555555555"));
    QCOMPARE(definition->name, QString("Spot"));
    QCOMPARE(definition->shortName, QString("SP"));
    QCOMPARE(definition->longName, QString("Spot 300"));
    QCOMPARE(definition->manufacturer, QString("Acme"));
    QCOMPARE(definition->description, QString("A spot"));
    QCOMPARE(definition->thumbnail, QString("thumb"));
    QCOMPARE(definition->directory, folder);
    QCOMPARE(definition->revisionDate, QDateTime(QDate(2021, 5, 5), QTime(8, 0)));
    QCOMPARE(definition->revisionNote, QString("new"));
    QCOMPARE(definition->modes.size(), size_t(3));
    const DMXMode& abc = *definition->modes[0];
    QCOMPARE(abc.id, QString("900150983CD24FB0D6963F7D28E17F72"));
    QCOMPARE(abc.uuid, quint32(0x81104189));
    QCOMPARE(abc.channels, qint64(3));
    QCOMPARE(abc.remoteID, qint64(-1));
    QCOMPARE(abc.fixtureDefinition, definition.get());
    QCOMPARE(definition->modes[1]->uuid, abc.uuid);
    QCOMPARE(definition->modes[1]->channels, qint64(0));
    QCOMPARE(definition->modes[2]->channels, qint64(5));
  }

  void modeIdentifiers_data() {
    QTest::addColumn<QString>("typeID");
    QTest::addColumn<quint32>("uuid");
    QTest::newRow("whole id") << "11111111222233334444555555555555" << quint32(0x81104189);
    QTest::newRow("lower case") << "abcdef01" << quint32(0x90015098 ^ 0xabcdef01);
    QTest::newRow("empty id") << "" << quint32(0x90015098);
    QTest::newRow("odd length") << "111" << quint32(0x81015098);
    QTest::newRow("not hexadecimal") << "zz111111" << quint32(0x90104189);
  }

  void modeIdentifiers() {
    QFETCH(QString, typeID);
    QFETCH(quint32, uuid);
    QCOMPARE(GDTFHelpers::ModeUUID(typeID, "abc"), uuid);
    QCOMPARE(GDTFHelpers::ModeID("abc"), QString("900150983CD24FB0D6963F7D28E17F72"));
  }

  void revisions_data() {
    QTest::addColumn<QByteArray>("revisions");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("note");
    const QDateTime later(QDate(2021, 5, 5), QTime(8, 0));
    const QDateTime yearOne(QDate(1, 1, 1), QTime(0, 0));
    QTest::newRow("newest last") << QByteArray(
                                        "<Revision Date=\"2020-01-01T10:00:00\" Text=\"a\"/>"
                                        "<Revision Date=\"2021-05-05T08:00:00\" Text=\"b\"/>")
                                 << later << "b";
    QTest::newRow("newest first") << QByteArray(
                                         "<Revision Date=\"2021-05-05T08:00:00\" Text=\"b\"/>"
                                         "<Revision Date=\"2020-01-01T10:00:00\" Text=\"a\"/>")
                                  << later << "b";
    QTest::newRow("equal dates") << QByteArray(
                                        "<Revision Date=\"2021-05-05T08:00:00\" Text=\"first\"/>"
                                        "<Revision Date=\"2021-05-05 08:00:00\" Text=\"second\"/>")
                                 << later << "first";
    QTest::newRow("date alone") << QByteArray("<Revision Date=\"2021-05-05\" Text=\"d\"/>")
                                << QDateTime(QDate(2021, 5, 5), QTime(0, 0)) << "d";
    QTest::newRow("unreadable never wins") << QByteArray(
                                                  "<Revision Date=\"yesterday\" Text=\"x\"/>"
                                                  "<Revision Date=\"2021-05-05T08:00:00\" Text=\"b\"/>")
                                           << later << "b";
    QTest::newRow("none readable") << QByteArray("<Revision Date=\"soon\" Text=\"x\"/><Revision Text=\"y\"/>")
                                   << yearOne << "";
    QTest::newRow("no revisions") << QByteArray() << yearOne << "";
  }

  void revisions() {
    QFETCH(QByteArray, revisions);
    QFETCH(QDateTime, date);
    QFETCH(QString, note);
    auto definition = GDTFHelpers::LoadGDTFDescription(
        Description("Name=\"X\"", "<Revisions>" + revisions + "</Revisions>"), QString());
    QVERIFY(definition);
    QCOMPARE(definition->revisionDate, date);
    QCOMPARE(definition->revisionNote, note);
  }

  void unreadableDescriptions_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("not well-formed") << QByteArray("<GDTF><FixtureType Name=\"x\"></GDTF>");
    QTest::newRow("no fixture type") << QByteArray("<GDTF><Other/></GDTF>");
    QTest::newRow("fixture type not below the root") << QByteArray("<GDTF><A><FixtureType/></A></GDTF>");
    QTest::newRow("empty") << QByteArray();
    QByteArray deep;
    for (int i = 0; i < 500; ++i) deep += "<G>";
    for (int i = 0; i < 500; ++i) deep += "</G>";
    QTest::newRow("nested too deeply") << QByteArray("<GDTF><FixtureType>" + deep + "</FixtureType></GDTF>");
  }

  void unreadableDescriptions() {
    QFETCH(QByteArray, xml);
    QVERIFY(!GDTFHelpers::LoadGDTFDescription(xml, QString()));
  }

  void folderWithoutDescription() {
    QTemporaryDir dir;
    QVERIFY(!GDTFHelpers::LoadGDTF(dir.path()));
  }

  void packageFailures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");
    QTest::newRow("not an archive") << QByteArray("this is plain text, no archive at all\n")
                                    << "reader.OpenFile failed = ";
    QTest::newRow("parent folder") << MakeZip({{"../evil.txt", "x"}}) << "unsafe entry name = ../evil.txt";
    QTest::newRow("nested parent") << MakeZip({{"wheels/../../evil.txt", "x"}}) << "unsafe entry name";
    QTest::newRow("absolute") << MakeZip({{"/tmp/evil.txt", "x"}}) << "unsafe entry name = /tmp/evil.txt";
    QTest::newRow("symbolic link") << MakeZip({{"wheels@", "/etc"}, {"wheels/x.png", "x"}}) << "unsupported entry type";
    QTest::newRow("long name") << MakeZip({{QByteArray(1025, 'n'), "x"}})
                               << "entry name longer than 1024 bytes = " + QString(64, u'n') + u'…';
    QTest::newRow("deep name") << MakeZip({{QByteArray("d/").repeated(33) + "x.png", "x"}})
                               << "entry more than 32 folders deep = d/d/";
    QTest::newRow("deep folder") << MakeZip({{QByteArray("d/").repeated(33) + "x/", ""}, {"description.xml", "<a/>"}})
                                 << "entry more than 32 folders deep = d/d/";
    QByteArray truncated = MakeZip({{"description.xml", QByteArray(4000, 'a')}});
    truncated.truncate(100);
    QTest::newRow("truncated") << truncated << "reader.";
  }

  void packageFailures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString package = dir.filePath("bad.gdtf");
    QVERIFY(WriteFile(package, bytes));
    const QString folder = dir.filePath("out/bad");
    QVERIFY(QDir().mkpath(folder));
    QStringList errors;
    QVERIFY(!GDTFHelpers::UnpackGDTF(package, folder, errors));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith("An error occurred while unpacking GDTF file \"bad.gdtf\" (" + failure),
             qPrintable(errors[0]));
    QVERIFY(errors[0].endsWith(')'));
    QVERIFY(!QFile::exists(dir.filePath("evil.txt")));
    QVERIFY(!QFile::exists(dir.filePath("out/evil.txt")));
    QVERIFY(!QFile::exists("/tmp/evil.txt"));
    std::vector<GDTFHelpers::PackageEntry> entries;
    QString error;
    QVERIFY(!GDTFHelpers::ReadPackage(bytes, entries, error));
    QVERIFY(!error.isEmpty());
  }

  // Only zip archives are GDTF packages: other formats and compressions are refused, and say so.
  void otherFormatsRefused_data() {
    using GDTFTestPackages::MakeArchive;
    const QList<std::pair<QByteArray, QByteArray>> files = {{"description.xml", "<a/>"}};
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("tar") << MakeArchive(files, archive_write_set_format_pax_restricted);
    QTest::newRow("gzip tar") << MakeArchive(files, archive_write_set_format_ustar, archive_write_add_filter_gzip);
    QTest::newRow("bzip2 tar") << MakeArchive(files, archive_write_set_format_gnutar, archive_write_add_filter_bzip2);
    QTest::newRow("cpio") << MakeArchive(files, archive_write_set_format_cpio_newc);
    QTest::newRow("gzip file") << MakeArchive(files, archive_write_set_format_raw, archive_write_add_filter_gzip);
    QTest::newRow("plain text") << QByteArray("this is plain text, no archive at all\n");
  }

  void otherFormatsRefused() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    QTemporaryDir dir;
    const QString package = dir.filePath("other.gdtf");
    QVERIFY(WriteFile(package, bytes));
    const QString folder = dir.filePath("out");
    QVERIFY(QDir().mkpath(folder));
    QStringList errors;
    QVERIFY(!GDTFHelpers::UnpackGDTF(package, folder, errors));
    QCOMPARE(errors,
             QStringList{"An error occurred while unpacking GDTF file \"other.gdtf\" (reader.OpenFile failed = " +
                         QDir::toNativeSeparators(package) + ": not a zip archive)"});
    QVERIFY(QDir(folder).isEmpty());
    std::vector<GDTFHelpers::PackageEntry> entries;
    QString error;
    QVERIFY(!GDTFHelpers::ReadPackage(bytes, entries, error));
    QCOMPARE(error, QString("reader.OpenMemory failed = not a zip archive"));
    QVERIFY(entries.empty());
  }

  // A few kilobytes of deflated zeros claim megabytes: a file stops at its bound, a folder's
  // claimed data is stepped over unread and costs nothing, and the count of entries is bounded too.
  void packageBounds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");
    const QByteArray zeros(64 << 20, '\0');
    QByteArray folder = MakeZip({{"bombbomb", zeros}, {"description.xml", "<a/>"}});
    // Made as a file and renamed into a folder: no writer puts data in a folder entry.
    QCOMPARE(folder.count("bombbomb"), 2);
    folder.replace("bombbomb", "bombbom/");
    QTest::newRow("folder bomb") << folder << QString();
    QTest::newRow("file bomb") << MakeZip({{"description.xml", "<a/>"}, {"bombbomb", zeros}})
                               << "entry too large = bombbomb";
    // Sixteen entries are allowed, the folders' among them.
    QList<std::pair<QByteArray, QByteArray>> many(15, {"wheels/", ""});
    many.append(std::pair<QByteArray, QByteArray>("description.xml", "<a/>"));
    QTest::newRow("as many as allowed") << MakeZip(many) << QString();
    many.prepend(std::pair<QByteArray, QByteArray>("models/", ""));
    QTest::newRow("one folder too many") << MakeZip(many) << "too many entries (more than 16)";
  }

  void packageBounds() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    QVERIFY(bytes.size() < (1 << 20));
    const VestroProjectArchiver::UnpackBounds bounds{1 << 20, 1 << 20, 16};
    std::vector<GDTFHelpers::PackageEntry> entries;
    QString error;
    const bool read = GDTFHelpers::ReadPackage(bytes, entries, error, bounds);
    QCOMPARE(error, failure);
    QCOMPARE(read, failure.isEmpty());
    if (failure.isEmpty()) {
      QCOMPARE(entries.size(), size_t(1));
      QCOMPARE(entries[0].name, QString("description.xml"));
    }
    QTemporaryDir dir;
    const QString package = dir.filePath("bomb.gdtf");
    QVERIFY(WriteFile(package, bytes));
    const QString folder = dir.filePath("out");
    QVERIFY(QDir().mkpath(folder));
    QStringList errors;
    QCOMPARE(GDTFHelpers::UnpackGDTF(package, folder, errors, bounds), failure.isEmpty());
    QCOMPARE(errors, failure.isEmpty()
                         ? QStringList()
                         : QStringList{"An error occurred while unpacking GDTF file \"bomb.gdtf\" (" + failure + ")"});
    QVERIFY(!QFile::exists(folder + "/bombbomb"));
  }

  void repeatedEntryRefused() {
    QTemporaryDir dir;
    const QString package = dir.filePath("twice.gdtf");
    QVERIFY(WriteFile(package, MakeZip({{"description.xml", "first"}, {"description.xml", "second"}})));
    QStringList errors;
    QVERIFY(!GDTFHelpers::UnpackGDTF(package, dir.path(), errors));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].contains("(writer.WriteFile failed = "));
    QFile kept(dir.filePath("description.xml"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("first"));
  }

  void missingPackageFile() {
    QTemporaryDir dir;
    QStringList errors;
    const QString missing = dir.filePath("missing.gdtf");
    QVERIFY(!GDTFHelpers::UnpackGDTF(missing, dir.path(), errors));
    QCOMPARE(errors,
             QStringList{"An error occurred while unpacking GDTF file \"missing.gdtf\" (reader.OpenFile failed = " +
                         QDir::toNativeSeparators(missing) + ")"});
  }

  void readPackageInMemory() {
    std::vector<GDTFHelpers::PackageEntry> entries;
    QString error;
    QVERIFY(GDTFHelpers::ReadPackage(MakeZip({{"./description.xml", "<a/>"}, {"models/3ds/base.3ds", "M"}}), entries,
                                     error));
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].name, QString("description.xml"));
    QCOMPARE(entries[0].data, QByteArray("<a/>"));
    QCOMPARE(entries[1].name, QString("models/3ds/base.3ds"));
  }
};
VS_TEST(GDTFPackageTest)

class GDTFNumbersTest : public QObject {
  Q_OBJECT
 private slots:
  void leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("integer");
    QTest::newRow("integer") << "12" << 12.0 << qint64(12);
    QTest::newRow("fraction") << "12.9" << 12.9 << qint64(12);
    QTest::newRow("negative") << "-2.7" << -2.7 << qint64(-2);
    QTest::newRow("dmx value") << "255/1" << 255.0 << qint64(255);
    QTest::newRow("leading blank") << " 0.5" << 0.5 << qint64(0);
    QTest::newRow("no number") << "None" << 0.0 << qint64(0);
    QTest::newRow("empty") << "" << 0.0 << qint64(0);
    QTest::newRow("sign only") << "-" << 0.0 << qint64(0);
    QTest::newRow("fraction only") << ".25" << 0.25 << qint64(0);
    QTest::newRow("comma stops") << "0,5" << 0.0 << qint64(0);
    QTest::newRow("no exponent") << "1e3" << 1.0 << qint64(1);
    QTest::newRow("huge") << QString(400, '9') << 0.0 << qint64(0);
    QTest::newRow("beyond 64 bits") << "1" + QString(30, '0') << 1e30 << qint64(9200000000000000000);
  }

  void leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(qint64, integer);
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(GDTFHelpers::LeadingNumber(text), number);
    QCOMPARE(GDTFHelpers::LeadingInteger(text), integer);
  }

  void dmxValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("value");
    QTest::newRow("same resolution") << "128/1" << 1 << qint64(128);
    QTest::newRow("full on 16 bit") << "255/1" << 2 << qint64(65535);
    QTest::newRow("mirrored") << "128/1" << 2 << qint64(0x8080);
    QTest::newRow("shifted") << "255/1s" << 2 << qint64(65280);
    QTest::newRow("half shifted") << "128/1s" << 2 << qint64(32768);
    QTest::newRow("24 bit mirrored") << "4660/2" << 3 << qint64(0x123412);
    QTest::newRow("down to 8 bit") << "32768/2" << 1 << qint64(128);
    QTest::newRow("bare number") << "300" << 2 << qint64(300);
    QTest::newRow("zero") << "0/1" << 2 << qint64(0);
    QTest::newRow("no resolution") << "255/1" << 0 << qint64(255);
    QTest::newRow("odd byte count") << "255/x" << 2 << qint64(255);
    QTest::newRow("byte count too big") << "255/9" << 2 << qint64(255);
  }

  void dmxValue() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(qint64, value);
    QCOMPARE(GDTFHelpers::DMXValue(text, bytes), value);
  }

  void mediaNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "gobo_star" << true;
    QTest::newRow("dots inside") << "gobo..star" << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("current") << "." << false;
    QTest::newRow("through parent") << "../../etc/passwd" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash") << "..\\x" << false;
    QTest::newRow("drive") << "C:x" << false;
    QTest::newRow("control") << "a\nb" << false;
    QTest::newRow("empty") << "" << false;
  }

  void mediaNames() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(GDTFHelpers::IsSafeMediaName(name), safe);
  }

  void realsWritten_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("whole") << 1.0 << QByteArray("1.0");
    QTest::newRow("hundred") << 100.0 << QByteArray("100.0");
    QTest::newRow("fraction") << 0.3127 << QByteArray("0.3127");
    QTest::newRow("not binary exact") << 21.26 << QByteArray("21.26");
    QTest::newRow("negative") << -0.866 << QByteArray("-0.866");
    QTest::newRow("tiny rounds to fifteen decimals") << 1e-20 << QByteArray("0.0");
    QTest::newRow("long fraction") << 1.0 / 3 << QByteArray("0.333333333333333");
  }

  void realsWritten() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(QByteArray::fromStdString(Compact(json::array({value}))), "[" + text + "]");
  }
};
VS_TEST(GDTFNumbersTest)

class GDTFChannelsTest : public QObject {
  Q_OBJECT
 private slots:
  void channels_data() {
    QTest::addColumn<QByteArray>("channels");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qint64>("highest");
    QTest::newRow("no channels") << QByteArray() << QByteArray("{}") << qint64(0);
    QTest::newRow("8 bit")
        << QByteArray(
               "<DMXChannel Offset=\"1\" Highlight=\"255/1\" Geometry=\"Head\"><LogicalChannel Attribute=\"Dimmer\" "
               "Master=\"Grand\" Snap=\"Yes\"><ChannelFunction Name=\"Dim\" Attribute=\"Dimmer\" DMXFrom=\"0/1\" "
               "Default=\"255/1\" PhysicalFrom=\"0\" PhysicalTo=\"1\"/></LogicalChannel></DMXChannel>")
        << QByteArray(
               "[[{\"size\":1,\"attribute\":\"Dimmer\",\"default\":255,\"highlight\":255,"
               "\"master\":\"Grand\",\"snap\":true,\"geometry\":\"Head\",\"channel\":1,\"functions\":"
               "[{\"valueFrom\":0,\"name\":\"Dim\",\"attribute\":\"Dimmer\",\"default\":255,"
               "\"physicalFrom\":0.0,\"physicalTo\":1.0}]}]]")
        << qint64(1);
    QTest::newRow("16 bit, values converted")
        << QByteArray(
               "<DMXChannel Offset=\"1,2\" Highlight=\"255/1\"><LogicalChannel Attribute=\"Pan\" Master=\"None\" "
               "Snap=\"No\"><ChannelFunction Name=\"Pan\" DMXFrom=\"0/1\" Default=\"128/1s\"><ChannelSet "
               "DMXFrom=\"128/1\" "
               "Name=\"Mid\" WheelSlotIndex=\"0\"/></ChannelFunction></LogicalChannel></DMXChannel>")
        << QByteArray(
               "[[{\"size\":2,\"attribute\":\"Pan\",\"default\":32768,"
               "\"highlight\":65535,\"channel\":[1,2],\"functions\":[{\"valueFrom\":0,"
               "\"name\":\"Pan\",\"attribute\":\"\",\"default\":32768,\"ranges\":"
               "[{\"valueFrom\":32896,\"name\":\"Mid\"}]}]}]]")
        << qint64(2);
    QTest::newRow("24 bit")
        << QByteArray(
               "<DMXChannel Offset=\"7,8,9\"><LogicalChannel Attribute=\"Tilt\"><ChannelFunction Default=\"0/3\"/>"
               "</LogicalChannel></DMXChannel>")
        << QByteArray(
               "[[{\"size\":3,\"attribute\":\"Tilt\",\"channel\":[7,8,9],\"functions\":[{\"valueFrom\":0,"
               "\"name\":\"\",\"attribute\":\"\",\"default\":0}]}]]")
        << qint64(9);
    QTest::newRow("virtual channel skipped") << QByteArray(
                                                    "<DMXChannel><LogicalChannel Attribute=\"A\"/></DMXChannel>"
                                                    "<DMXChannel Offset=\"\"/>")
                                             << QByteArray("{}") << qint64(0);
    QTest::newRow("last offset counts") << QByteArray("<DMXChannel Offset=\"4,3\"/>") << QByteArray("[{}]")
                                        << qint64(3);
    QTest::newRow("two logical channels")
        << QByteArray(
               "<DMXChannel Offset=\"2\"><LogicalChannel Attribute=\"A\" Snap=\"yes\"/><LogicalChannel Attribute=\"B\" "
               "Master=\"Group\"/></DMXChannel>")
        << QByteArray(
               "[[{\"size\":1,\"attribute\":\"A\",\"snap\":true,\"channel\":2,"
               "\"functions\":{}},{\"size\":1,\"attribute\":\"B\",\"master\":\"Group\","
               "\"channel\":2,\"functions\":{}}]]")
        << qint64(2);
    QTest::newRow("mode keys need mode master")
        << QByteArray(
               "<DMXChannel Offset=\"1\"><LogicalChannel><ChannelFunction ModeFrom=\"1\" ModeTo=\"2\"/>"
               "<ChannelFunction ModeMaster=\"Ctl\" ModeFrom=\"10/1\" ModeTo=\"20\" Wheel=\"G1\"/></LogicalChannel>"
               "</DMXChannel>")
        << QByteArray(
               "[[{\"size\":1,\"attribute\":\"\",\"channel\":1,\"functions\":["
               "{\"valueFrom\":0,\"name\":\"\",\"attribute\":\"\",\"default\":0},"
               "{\"valueFrom\":0,\"name\":\"\",\"attribute\":\"\",\"default\":0,"
               "\"wheel\":\"G1\",\"modeMaster\":\"Ctl\",\"modeFrom\":10,"
               "\"modeTo\":20}]}]]")
        << qint64(1);
    QTest::newRow("range physical and wheel index")
        << QByteArray(
               "<DMXChannel Offset=\"1\"><LogicalChannel><ChannelFunction><ChannelSet WheelSlotIndex=\"3\" "
               "PhysicalFrom=\"0\" "
               "PhysicalTo=\"0.5\"/><ChannelSet PhysicalFrom=\"0\" "
               "PhysicalTo=\"0\"/></ChannelFunction></LogicalChannel>"
               "</DMXChannel>")
        << QByteArray(
               "[[{\"size\":1,\"attribute\":\"\",\"channel\":1,\"functions\":["
               "{\"valueFrom\":0,\"name\":\"\",\"attribute\":\"\",\"default\":0,"
               "\"ranges\":[{\"valueFrom\":0,\"wheelIndex\":3,\"physicalFrom\":0.0,"
               "\"physicalTo\":0.5},{\"valueFrom\":0}]}]}]]")
        << qint64(1);
  }

  void channels() {
    QFETCH(QByteArray, channels);
    QFETCH(QByteArray, expected);
    QFETCH(qint64, highest);
    Parsed mode("<DMXMode><DMXChannels>" + channels + "</DMXChannels></DMXMode>");
    QVERIFY(mode.root);
    qint64 counter = 0;
    const json list = GDTFHelpers::MakeChannelsJSON(*mode.root, counter);
    QCOMPARE(QByteArray::fromStdString(Compact(list)), expected);
    QCOMPARE(counter, highest);
  }

  void counterOnlyRises() {
    Parsed mode("<DMXMode><DMXChannels><DMXChannel Offset=\"2\"/></DMXChannels></DMXMode>");
    qint64 counter = 10;
    GDTFHelpers::MakeChannelsJSON(*mode.root, counter);
    QCOMPARE(counter, qint64(10));
  }
};
VS_TEST(GDTFChannelsTest)

class GDTFAttributesTest : public QObject {
  Q_OBJECT
 private slots:
  void attributes_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("name only") << QByteArray("<Attribute Name=\"Dimmer\"/>")
                               << QByteArray("[{\"name\":\"Dimmer\",\"pretty\":\"\"}]");
    QTest::newRow("every key")
        << QByteArray(
               "<Attribute Name=\"Pan\" Pretty=\"P\" Feature=\"Position.PanTilt\" PhysicalUnit=\"Angle\" "
               "ActivationGroup=\"PanTilt\" MainAttribute=\"PanTilt\" Color=\"0.6400,0.3300,21.26\"/>")
        << QByteArray(
               "[{\"name\":\"Pan\",\"pretty\":\"P\",\"feature\":\"Position.PanTilt\",\"physicalUnit\":"
               "\"Angle\",\"activationGroup\":\"PanTilt\",\"mainAttribute\":\"PanTilt\","
               "\"colorCIE\":[0.64,0.33,21.26]}]");
    QTest::newRow("unit none and white")
        << QByteArray("<Attribute Name=\"A\" PhysicalUnit=\"NONE\" Color=\"0.3127,0.3290,100.000\"/>")
        << QByteArray("[{\"name\":\"A\",\"pretty\":\"\"}]");
    QTest::newRow("same name twice") << QByteArray("<Attribute Name=\"A\"/><Attribute Name=\"A\" Pretty=\"2\"/>")
                                     << QByteArray(
                                            "[{\"name\":\"A\",\"pretty\":\"\"},{\"name\":\"A\",\"pretty\":\"2\"}]");
    QTest::newRow("none") << QByteArray() << QByteArray("{}");
  }

  void attributes() {
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, expected);
    Parsed type("<FixtureType><AttributeDefinitions><Attributes>" + xml +
                "</Attributes></AttributeDefinitions></FixtureType>");
    QCOMPARE(QByteArray::fromStdString(Compact(GDTFHelpers::MakeAttributesJSON(*type.root))), expected);
  }

  void colors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << "" << QByteArray("[]");
    QTest::newRow("white") << "0.3127,0.3290,100.000" << QByteArray("[]");
    QTest::newRow("white padded") << "0.31270,0.32900,100" << QByteArray("[]");
    QTest::newRow("nearly white") << "0.3127,0.3290,99.9" << QByteArray("[0.3127,0.329,99.9]");
    QTest::newRow("two fields") << "0.7,0.3" << QByteArray("[0.7,0.3,0.0]");
    QTest::newRow("four fields") << "0.7,0.3,20,5" << QByteArray("[0.7,0.3,20.0]");
    QTest::newRow("blanks after commas") << "0.7, 0.3, 20" << QByteArray("[0.7,0.3,20.0]");
  }

  void colors() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    ScopedLocale french(QLocale(QLocale::French, QLocale::France));
    QCOMPARE(QByteArray::fromStdString(Compact(GDTFHelpers::MakeColorJSON(text))), expected);
  }
};
VS_TEST(GDTFAttributesTest)

class GDTFGeometryTest : public QObject {
  Q_OBJECT
 private slots:
  void geometries_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("identity base") << QByteArray(
                                          "<Geometry Name=\"Base\" Position=\"{1,0,0,0}{0,1,0,0}{0,0,1,0}{0,0,0,1}\"/>")
                                   << QByteArray(
                                          "[{\"name\":\"Base\",\"position\":{\"x\":\"0\",\"y\":\"0\",\"z\":\"0\","
                                          "\"translation\":[\"0\",\"0\",\"0\",\"1\"]},\"items\":{}}]");
    QTest::newRow("offsets as text")
        << QByteArray("<Geometry Position=\"{1,0,0, 0.5}{0,1,0,0.2}{0,0,1,-0.3}\"/>")
        << QByteArray("[{\"position\":{\"x\":\" 0.5\",\"y\":\"0.2\",\"z\":\"-0.3\"},\"items\":{}}]");
    QTest::newRow("empty position kept") << QByteArray("<Geometry Name=\"G\" Position=\"\"/>")
                                         << QByteArray("[{\"name\":\"G\",\"position\":\"\",\"items\":{}}]");
    // A top-level geometry of another kind says which kind it is; a Geometry does not.
    QTest::newRow("nested items, top-level axis")
        << QByteArray(
               "<Geometry Name=\"Base\" Model=\"M\"><Axis Name=\"Yoke\"><Beam Name=\"B\" DMXBreak=\"1\"/></Axis>"
               "<GeometryReference Geometry=\"Pix\"><Break DMXOffset=\"1\" DMXBreak=\"1\"/><Break DMXOffset=\"5\" "
               "DMXBreak=\"2\"/></GeometryReference></Geometry><Axis Name=\"Loose\"/>")
        << QByteArray(
               "[{\"name\":\"Base\",\"model\":\"M\",\"items\":[{\"name\":\"Yoke\",\"type\":\"Axis\","
               "\"items\":[{\"name\":\"B\",\"dMXBreak\":\"1\",\"type\":\"Beam\"}]},"
               "{\"geometry\":\"Pix\",\"type\":\"GeometryReference\",\"items\":["
               "{\"dMXOffset\":\"1\",\"dMXBreak\":\"1\",\"type\":\"Break\"},"
               "{\"dMXOffset\":\"5\",\"dMXBreak\":\"2\",\"type\":\"Break\"}]}]},"
               "{\"name\":\"Loose\",\"type\":\"Axis\",\"items\":{}}]");
    QTest::newRow("top-level beam with position and child")
        << QByteArray(
               "<Beam Name=\"Lens\" Position=\"{1,0,0,0.1}{0,1,0,0}{0,0,1,0}{0,0,0,1}\" BeamType=\"Wash\">"
               "<Display Name=\"Screen\" Texture=\"t\"/></Beam>")
        << QByteArray(
               "[{\"name\":\"Lens\",\"position\":{\"x\":\"0.1\",\"y\":\"0\",\"z\":\"0\",\"translation\":"
               "[\"0\",\"0\",\"0\",\"1\"]},\"beamType\":\"Wash\",\"type\":\"Beam\",\"items\":[{\"name\":"
               "\"Screen\",\"texture\":\"t\",\"type\":\"Display\"}]}]");
    QTest::newRow("none") << QByteArray() << QByteArray("{}");
  }

  void geometries() {
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, expected);
    Parsed type("<FixtureType><Geometries>" + xml + "</Geometries></FixtureType>");
    QCOMPARE(QByteArray::fromStdString(Compact(GDTFHelpers::MakeGeometriesJSON(*type.root))), expected);
  }

  void attributeCopy() {
    Parsed element("<Model Name=\"Body\" Length=\"0.2\" PrimitiveType=\"Cube\" SVGOffsetX=\"a&amp;b\"/>");
    QCOMPARE(QByteArray::fromStdString(Compact(GDTFHelpers::GetNodeAttributes(*element.root))),
             QByteArray("{\"name\":\"Body\",\"length\":\"0.2\",\"primitiveType\":\"Cube\",\"sVGOffsetX\":\"a&b\"}"));
    Parsed bare("<Model/>");
    QCOMPARE(QByteArray::fromStdString(Compact(GDTFHelpers::GetNodeAttributes(*bare.root))), QByteArray("{}"));
  }
};
VS_TEST(GDTFGeometryTest)

class GDTFWheelTest : public QObject {
  Q_OBJECT
 private slots:
  void wheels_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("media");
    QTest::addColumn<int>("errors");
    QTest::newRow("none") << QByteArray() << QByteArray("{}") << QStringList() << 0;
    QTest::newRow("wheel without slots") << QByteArray("<Wheel Name=\"W\"/>")
                                         << QByteArray("[{\"name\":\"W\",\"slots\":{}}]") << QStringList() << 0;
    QTest::newRow("slots")
        << QByteArray(
               "<Wheel Name=\"Gobo\"><Slot Name=\"Open\" Color=\"0.3127,0.3290,100\"/><Slot Name=\"Star\" "
               "MediaFileName=\"gobo_star\" Color=\"0.7,0.3,20\"/><Slot Name=\"Again\" MediaFileName=\"gobo_star\"/>"
               "</Wheel>")
        << QByteArray(
               "[{\"name\":\"Gobo\",\"slots\":[{\"name\":\"Open\"},{\"name\":\"Star\",\"colorCIE\":"
               "[0.7,0.3,20.0],\"media\":\"gobo_star\"},{\"name\":\"Again\",\"media\":\"gobo_star\"}]}]")
        << QStringList{"gobo_star", "gobo_star"} << 0;
    QTest::newRow("unsafe media left out")
        << QByteArray(
               "<Wheel Name=\"G\"><Slot Name=\"Bad\" MediaFileName=\"../../../etc/passwd\"/><Slot Name=\"Abs\" "
               "MediaFileName=\"/tmp/x\"/><Slot Name=\"Ok\" MediaFileName=\"ok\"/></Wheel>")
        << QByteArray(
               "[{\"name\":\"G\",\"slots\":[{\"name\":\"Bad\"},{\"name\":\"Abs\"},"
               "{\"name\":\"Ok\",\"media\":\"ok\"}]}]")
        << QStringList{"ok"} << 2;
    QTest::newRow("prism facets")
        << QByteArray(
               "<Wheel Name=\"Prism\"><Slot Name=\"3\"><Facet Color=\"0.64,0.33,21.26\" "
               "Rotation=\"{0.5,-0.866,0}{0.866,0.5,0}"
               "{0,0,1}\"/><Facet/></Slot></Wheel>")
        << QByteArray(
               "[{\"name\":\"Prism\",\"slots\":[{\"name\":\"3\",\"facets\":[{\"colorCIE\":"
               "[0.64,0.33,21.26],\"matrix\":[[0.5,-0.866,0.0],[0.866,0.5,0.0],[0.0,0.0,1.0]]},"
               "{}]}]}]")
        << QStringList() << 0;
  }

  void wheels() {
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, media);
    QFETCH(int, errors);
    GDTFHelpers::gGDTFMediaList = QStringList{"stale"};
    GDTFHelpers::gGDTFMediaList.clear();
    Parsed type("<FixtureType><Wheels>" + xml + "</Wheels></FixtureType>");
    QStringList problems;
    QCOMPARE(QByteArray::fromStdString(Compact(GDTFHelpers::MakeWheelsJSON(*type.root, &problems))), expected);
    QCOMPARE(GDTFHelpers::gGDTFMediaList, media);
    QCOMPARE(problems.size(), errors);
  }

  void matrix_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("identity") << "{1,0,0}{0,1,0}{0,0,1}" << QByteArray("[[1.0,0.0,0.0],[0.0,1.0,0.0],[0.0,0.0,1.0]]");
    QTest::newRow("no outer braces") << "1,0,0}{0,1,0}{0,0,1"
                                     << QByteArray("[[0.0,0.0,0.0],[0.0,1.0,0.0],[0.0,0.0,0.0]]");
    QTest::newRow("eight numbers") << "{1,0,0}{0,1,0}{0,1}" << QByteArray();
    QTest::newRow("ten numbers") << "{1,0,0}{0,1,0}{0,0,1,0}" << QByteArray();
    QTest::newRow("blanks between groups") << "{1,0,0} {0,1,0} {0,0,1}" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
  }

  void matrix() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    const std::optional<json> matrix = GDTFHelpers::MakeMatrixJSON(text);
    QCOMPARE(matrix.has_value(), !expected.isEmpty());
    if (matrix) QCOMPARE(QByteArray::fromStdString(Compact(*matrix)), expected);
  }
};
VS_TEST(GDTFWheelTest)

class GDTFEmitterTest : public QObject {
  Q_OBJECT
 private slots:
  void emitters_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("errors");
    QTest::newRow("nothing") << QByteArray() << QByteArray("{}") << 0;
    QTest::newRow("emitters and filter")
        << QByteArray(
               "<PhysicalDescriptions><ColorSpace Mode=\"sRGB\"/><Emitters><Emitter Name=\"Warm White\" "
               "Color=\"0.7,0.3,20,5\">"
               "<Measurement><MeasurementPoint WaveLength=\"450\" Energy=\"0.5\"/></Measurement><Measurement>"
               "<MeasurementPoint WaveLength=\"460\" Energy=\"0.25\"/></Measurement></Emitter><Emitter Name=\"W\" "
               "Color=\"0.3127,0.3290,100\"/></Emitters><Filters><Filter Name=\"F\" Color=\"0.1,0.2,30\"><Measurement>"
               "<MeasurementPoint WaveLength=\"450\" "
               "Energy=\"0.5\"/></Measurement></Filter></Filters></PhysicalDescriptions>")
        << QByteArray(
               "{\"warm white\":{\"key\":\"warm white\",\"colorSpace\":\"sRGB\",\"xyY\":"
               "[0.7,0.3,20.0],\"wavelengths\":[[450.0,0.5],[460.0,0.25]]},\"w\":{\"key\":"
               "\"w\",\"colorSpace\":\"sRGB\",\"xyY\":[0.3127,0.329,100.0],\"wavelengths\":"
               "{}},\"f\":{\"key\":\"f\",\"colorSpace\":\"sRGB\",\"wavelengths\":"
               "[[0.5,450.0]],\"xyY\":[0.1,0.2,30.0]}}")
        << 0;
    QTest::newRow("filter replaces emitter, no colour space")
        << QByteArray("<Emitter Name=\"Red\" Color=\"0.7,0.3,1\"/><Filter Name=\"RED\" Color=\"0.6,0.3,2\"/>")
        << QByteArray(
               "{\"red\":{\"key\":\"red\",\"colorSpace\":\"undefined\","
               "\"wavelengths\":{},\"xyY\":[0.6,0.3,2.0]}}")
        << 0;
    QTest::newRow("colour space without mode")
        << QByteArray("<PhysicalDescriptions><ColorSpace/></PhysicalDescriptions><Emitter Name=\"A\" Color=\"1,2,3\"/>")
        << QByteArray(
               "{\"a\":{\"key\":\"a\",\"colorSpace\":\"\",\"xyY\":[1.0,2.0,3.0],"
               "\"wavelengths\":{}}}")
        << 0;
    QTest::newRow("emitter without colour skipped")
        << QByteArray(
               "<Emitter Name=\"UV\"/><Emitter Name=\"Short\" Color=\"0.1,0.2\"/><Emitter Name=\"Blue\" "
               "Color=\"0.15,0.06,7\"/>"
               "<Filter Name=\"Clear\"/>")
        << QByteArray(
               "{\"blue\":{\"key\":\"blue\",\"colorSpace\":\"undefined\",\"xyY\":"
               "[0.15,0.06,7.0],\"wavelengths\":{}}}")
        << 3;
  }

  void emitters() {
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, expected);
    QFETCH(int, errors);
    // A comma-decimal locale must not change what is read.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    Parsed document("<GDTF><FixtureType>" + xml + "</FixtureType></GDTF>");
    const auto types = document.root->Children(u"FixtureType");
    QStringList problems;
    QCOMPARE(QByteArray::fromStdString(Compact(GDTFHelpers::MakeEmittersJSON(*types.first(), &problems))), expected);
    QCOMPARE(problems.size(), errors);
  }
};
VS_TEST(GDTFEmitterTest)

class GDTFDescriptionTest : public QObject {
  Q_OBJECT
 private slots:
  void wholeDescription() {
    auto definition = GDTFHelpers::LoadGDTFDescription(
        Description("Name=\"Spot\" Manufacturer=\"Acme\" Description=\"A spot\" Thumbnail=\"thumb\" "
                    "FixtureTypeID=\"11111111-2222-3333-4444-5555555555aa\"",
                    "<AttributeDefinitions><Attributes><Attribute Name=\"Dimmer\"/></Attributes></AttributeDefinitions>"
                    "<Wheels><Wheel Name=\"G\"><Slot Name=\"S\" MediaFileName=\"star\"/></Wheel></Wheels>"
                    "<PhysicalDescriptions><Emitters><Emitter Name=\"R\" Color=\"0.7,0.3,1\"/><Emitter Name=\"IR\"/>"
                    "</Emitters></PhysicalDescriptions>"
                    "<Models><Model Name=\"Body\" Length=\"0.2\" PrimitiveType=\"Cube\"/></Models>"
                    "<Geometries><Geometry Name=\"Body\"/></Geometries>"
                    "<Revisions><Revision Date=\"2021-05-05T08:00:00\"/></Revisions>"
                    "<DMXModes><DMXMode Name=\"abc\" Geometry=\"Body\"><DMXChannels><DMXChannel Offset=\"1\">"
                    "<LogicalChannel Attribute=\"Dimmer\"><ChannelFunction Name=\"Dim\"/></LogicalChannel></DMXChannel>"
                    "</DMXChannels></DMXMode></DMXModes>"),
        QString());
    QVERIFY(definition);
    QStringList errors;
    const json description = GDTFHelpers::MakeJSONFromDMXMode(*definition->modes[0], &errors);
    QCOMPARE(
        QByteArray::fromStdString(Compact(description)),
        QByteArray("{\"manufacturer\":\"Acme\",\"name\":\"Spot\",\"mode\":\"abc\",\"modeGeometry\":\"Body\","
                   "\"description\":\"A spot\",\"fixtureTypeID\":\"111111112222333344445555555555aa\","
                   "\"modeID\":\"900150983CD24FB0D6963F7D28E17F72\",\"uuid\":\"81104189\",\"srcType\":\"GDTF 4\","
                   "\"srcDate\":\"2021-05-05 08:00:00\",\"srcNote\":\"\",\"thumbnail\":\"thumb\",\"channelCount\":1,"
                   "\"channels\":[[{\"size\":1,\"attribute\":\"Dimmer\",\"channel\":1,\"functions\":[{\"valueFrom\":0,"
                   "\"name\":\"Dim\",\"attribute\":\"\",\"default\":0}]}]],\"emitters\":{\"r\":{\"key\":\"r\","
                   "\"colorSpace\":\"undefined\",\"xyY\":[0.7,0.3,1.0],\"wavelengths\":{}}},\"attributes\":"
                   "[{\"name\":\"Dimmer\",\"pretty\":\"\"}],\"wheels\":[{\"name\":\"G\",\"slots\":[{\"name\":\"S\","
                   "\"media\":\"star\"}]}],\"geometries\":[{\"name\":\"Body\",\"items\":{}}],\"models\":[{\"name\":"
                   "\"Body\",\"length\":\"0.2\",\"primitiveType\":\"Cube\"}]}"));
    QCOMPARE(GDTFHelpers::gGDTFMediaList, QStringList{"star"});
    QCOMPARE(errors, QStringList{"Emitter \"IR\" has no colour and was left out"});
  }

  void minimalDescription() {
    GDTFHelpers::gGDTFMediaList = QStringList{"from before"};
    auto definition = GDTFHelpers::LoadGDTFDescription(
        Description("FixtureTypeID=\"ABCDEF01\"",
                    "<DMXModes><DMXMode Name='say \"hi\" [x]'/><DMXMode Name='say \"hi\" [x]' "
                    "Geometry=\"second\"/></DMXModes>"),
        QString());
    QVERIFY(definition);
    const json first = GDTFHelpers::MakeJSONFromDMXMode(*definition->modes[0]);
    const json second = GDTFHelpers::MakeJSONFromDMXMode(*definition->modes[1]);
    QCOMPARE(first, second);
    QVERIFY(QByteArray::fromStdString(Compact(first))
                .startsWith(QByteArray(
                    "{\"manufacturer\":\"\",\"name\":\"\",\"mode\":\"say \\\"hi\\\" [x]\",\"modeGeometry\":\"\","
                    "\"fixtureTypeID\":\"ABCDEF01\",")));
    QVERIFY(!first.contains("srcDate") && !first.contains("srcNote") && !first.contains("description"));
    QCOMPARE(first["channelCount"], json(0));
    QCOMPARE(Compact(first["channels"]), std::string("{}"));
    QCOMPARE(Compact(first["emitters"]), std::string("{}"));
    for (const char* key : {"attributes", "wheels", "geometries", "models", "thumbnail"}) QVERIFY(!first.contains(key));
    QVERIFY(GDTFHelpers::gGDTFMediaList.isEmpty());
    // Identifiers come out whole even for an id of fewer than 32 digits.
    QCOMPARE(first["uuid"].get<std::string>().size(), size_t(8));
    QCOMPARE(QString::fromStdString(first["uuid"].get<std::string>()),
             QStringLiteral("%1").arg(definition->modes[0]->uuid, 8, 16, QLatin1Char('0')).toUpper());
  }

  void missingMode() {
    auto definition =
        GDTFHelpers::LoadGDTFDescription(Description("", "<DMXModes><DMXMode Name=\"A\"/></DMXModes>"), QString());
    DMXMode other;
    other.name = "a";  // names are matched exactly
    other.fixtureDefinition = definition.get();
    QVERIFY_THROWS_EXCEPTION(RuntimeException, GDTFHelpers::MakeJSONFromDMXMode(other));
    DMXMode orphan;
    QVERIFY_THROWS_EXCEPTION(RuntimeException, GDTFHelpers::MakeJSONFromDMXMode(orphan));
  }
};
VS_TEST(GDTFDescriptionTest)

class GDTFProfileTest : public QObject {
  Q_OBJECT
 private slots:
  void profiles_data() {
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray("{\"channelCount\":0,\"channels\":{}}") << QByteArray();
    QTest::newRow("unfilled slots") << QByteArray("{\"channelCount\":2,\"channels\":{}}")
                                    << QByteArray(
                                           "channels = (\n    {\n        default = 0;\n        highlight = 0;\n    },\n"
                                           "    {\n        default = 0;\n        highlight = 0;\n    }\n);\n");
    QTest::newRow("example")
        << QByteArray(
               "{\"channelCount\":3,\"channels\":[[{\"size\":2,\"attribute\":\"Dimmer\",\"highlight\":65535,\"master\":"
               "\"Grand\",\"channel\":[1,2],\"functions\":[{\"name\":\"Dimmer\"}]}],[{\"size\":1,\"attribute\":"
               "\"ColorAdd_R\",\"default\":255,\"channel\":3,\"functions\":[{\"name\":\"Red\"}]}]]}")
        << QByteArray(
               "channels = (\n    {\n        attributeName = \"Dimmer\";\n        attributeType = 1;\n"
               "        flags = 2;\n        highlight = 255;\n    },\n    {\n        flags = 4;\n"
               "        highlight = 255;\n    },\n    {\n        attributeName = \"Red\";\n"
               "        attributeType = 10;\n        priority = 192;\n        default = 255;\n    }\n);\n");
  }

  void profiles() {
    QFETCH(QByteArray, description);
    QFETCH(QByteArray, expected);
    const LibConfig::ConfigRef profile = GDTFHelpers::MakeCFGFromJSON(json::parse(description.toStdString()));
    QCOMPARE(profile->StringValue(0), expected);
  }

  // Slots read back with libconfig: (attributeName, attributeType, flags, priority, default, highlight),
  // -1 for a setting that must be absent.
  void profileSlots_data() {
    QTest::addColumn<QByteArray>("channels");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QList<qint64>>>("settings");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("8 bit pan") << QByteArray(
                                      "[[{\"size\":1,\"attribute\":\"Pan\",\"highlight\":255,\"master\":\"Grand\","
                                      "\"channel\":5,\"functions\":[{\"name\":\"Pan\"}]}]]")
                               << 5
                               << QList<QList<qint64>>{{-1, -1, -1, 0, 0},
                                                       {-1, -1, -1, 0, 0},
                                                       {-1, -1, -1, 0, 0},
                                                       {-1, -1, -1, 0, 0},
                                                       {2, -1, -1, -1, 255}}
                               << QStringList{QString(), QString(), QString(), QString(), "Pan"};
    QTest::newRow("no master, snap") << QByteArray(
                                            "[[{\"size\":1,\"attribute\":\"Pan\",\"snap\":true,\"channel\":1,"
                                            "\"functions\":[{\"name\":\"say \\\"x\\\"\\\\\"}]}]]")
                                     << 1 << QList<QList<qint64>>{{2, 16, 192, -1, -1}} << QStringList{"say \"x\"\\"};
    QTest::newRow("16 bit") << QByteArray(
                                   "[[{\"size\":2,\"attribute\":\"dimmer\",\"default\":32768,\"highlight\":65535,"
                                   "\"snap\":true,\"channel\":[1,2],\"functions\":[{}]}]]")
                            << 2 << QList<QList<qint64>>{{1, 18, 192, 128, 255}, {-1, 20, 192, 0, 255}}
                            << QStringList{QString(), QString()};
    QTest::newRow("16 bit default 255") << QByteArray(
                                               "[[{\"size\":2,\"attribute\":\"Gobo1\",\"default\":255,\"master\":\"M\","
                                               "\"channel\":[1,2],\"functions\":[{}]}]]")
                                        << 2 << QList<QList<qint64>>{{-1, 2, -1, 0, -1}, {-1, 4, -1, 255, -1}}
                                        << QStringList{QString(), QString()};
    QTest::newRow("split pair") << QByteArray(
                                       "[[{\"size\":2,\"attribute\":\"ColorSub_C\",\"default\":4660,\"snap\":true,"
                                       "\"master\":\"M\",\"channel\":[2,5],\"functions\":[{}]}]]")
                                << 5
                                << QList<QList<qint64>>{{-1, -1, -1, 0, 0},
                                                        {10, 16, -1, 0x12, -1},
                                                        {-1, -1, -1, 0, 0},
                                                        {-1, -1, -1, 0, 0},
                                                        {-1, -1, -1, 0x34, -1}}
                                << QStringList{QString(), QString(), QString(), QString(), QString()};
    QTest::newRow("24 bit") << QByteArray(
                                   "[[{\"size\":3,\"attribute\":\"Tilt\",\"default\":4660,\"master\":\"M\","
                                   "\"channel\":[7,8,9],\"functions\":[{}]}]]")
                            << 9 << QList<QList<qint64>>{{-1, -1, -1, 0, 0},   {-1, -1, -1, 0, 0}, {-1, -1, -1, 0, 0},
                                                         {-1, -1, -1, 0, 0},   {-1, -1, -1, 0, 0}, {-1, -1, -1, 0, 0},
                                                         {3, 2, -1, 0x12, -1}, {-1, -1, -1, 0, 0}, {-1, -1, -1, 0, 0}}
                            << QStringList(9, QString());
    QTest::newRow("first logical channel only")
        << QByteArray(
               "[[{\"size\":1,\"attribute\":\"Pan\",\"master\":\"M\",\"channel\":1,\"functions\":[{}]},{\"size\":1,"
               "\"attribute\":\"Tilt\",\"channel\":1,\"functions\":[{\"name\":\"T\"}]}]]")
        << 1 << QList<QList<qint64>>{{2, -1, -1, -1, -1}} << QStringList{QString()};
  }

  void profileSlots() {
    QFETCH(QByteArray, channels);
    QFETCH(int, count);
    QFETCH(QList<QList<qint64>>, settings);
    QFETCH(QStringList, names);
    const json description =
        json::parse("{\"channelCount\":" + std::to_string(count) + ",\"channels\":" + channels.toStdString() + "}");
    const QByteArray text = GDTFHelpers::MakeCFGFromJSON(description)->StringValue(0);
    libconfig::Config reader;
    try {
      reader.readString(text.constData());
    } catch (const libconfig::ParseException& e) {
      QFAIL(qPrintable(QStringLiteral("%1 at line %2:\n%3").arg(e.getError()).arg(e.getLine()).arg(text)));
    }
    const libconfig::Setting& list = reader.lookup("channels");
    QCOMPARE(list.getLength(), count);
    QCOMPARE(settings.size(), count);
    static const char* const kKeys[] = {"attributeType", "flags", "priority", "default", "highlight"};
    for (int k = 0; k < count; ++k) {
      const QList<qint64>& wanted = settings[k];
      for (int i = 0; i < 5; ++i) {
        int value = 0;
        const bool present = list[k].lookupValue(kKeys[i], value);
        QVERIFY2(present == (wanted[i] != -1), qPrintable(QStringLiteral("slot %1 %2").arg(k).arg(kKeys[i])));
        if (present) QCOMPARE(qint64(value), wanted[i]);
      }
      std::string name;
      QCOMPARE(list[k].lookupValue("attributeName", name), !names.value(k).isEmpty());
      QCOMPARE(QString::fromStdString(name), names.value(k));
    }
  }

  void failures_data() {
    QTest::addColumn<QByteArray>("description");
    const QByteArray channel = "\"attribute\":\"A\",\"functions\":[{}]";
    QTest::newRow("no channels") << QByteArray("{\"channelCount\":1}");
    QTest::newRow("entry not a list") << QByteArray("{\"channelCount\":1,\"channels\":[{}]}");
    QTest::newRow("entry without channel") << QByteArray("{\"channelCount\":1,\"channels\":[[1]]}");
    QTest::newRow("no channel key") << "{\"channelCount\":1,\"channels\":[[{\"size\":1," + channel + "}]]}";
    QTest::newRow("no functions") << QByteArray(
        "{\"channelCount\":1,\"channels\":[[{\"size\":1,\"attribute\":\"A\",\"channel\":1,"
        "\"functions\":{}}]]}");
    QTest::newRow("size 2 one offset") << "{\"channelCount\":2,\"channels\":[[{\"size\":2,\"channel\":1," + channel +
                                              "}]]}";
    QTest::newRow("size 3 short list") << "{\"channelCount\":3,\"channels\":[[{\"size\":3,\"channel\":[1]," + channel +
                                              "}]]}";
    QTest::newRow("offset beyond count") << "{\"channelCount\":3,\"channels\":[[{\"size\":1,\"channel\":4," + channel +
                                                "}]]}";
    QTest::newRow("offset 0") << "{\"channelCount\":3,\"channels\":[[{\"size\":1,\"channel\":0," + channel + "}]]}";
    QTest::newRow("fine beyond count") << "{\"channelCount\":1,\"channels\":[[{\"size\":2,\"channel\":[1,2]," +
                                              channel + "}]]}";
    QTest::newRow("enormous count") << QByteArray("{\"channelCount\":100000000000,\"channels\":{}}");
    QTest::newRow("text as offset") << "{\"channelCount\":1,\"channels\":[[{\"size\":1,\"channel\":\"1\"," + channel +
                                           "}]]}";
  }

  void failures() {
    QFETCH(QByteArray, description);
    QVERIFY_THROWS_EXCEPTION(RuntimeException, GDTFHelpers::MakeCFGFromJSON(json::parse(description.toStdString())));
  }

  void overlapsReported() {
    const json description = json::parse(
        "{\"channelCount\":2,\"channels\":[[{\"size\":2,\"attribute\":\"Pan\",\"channel\":[1,2],\"functions\":[{}]}],"
        "[{\"size\":1,\"attribute\":\"Tilt\",\"channel\":2,\"functions\":[{\"name\":\"Later\"}]}]]}");
    QStringList warnings;
    const QByteArray text = GDTFHelpers::MakeCFGFromJSON(description, &warnings)->StringValue(0);
    QCOMPARE(warnings, QStringList{"DMX channel 2 is used by more than one channel"});
    QVERIFY(text.contains("attributeName = \"Later\";"));
  }

  void attributeTypes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    const QList<std::pair<const char*, int>> table = {{"Dimmer", 1},
                                                      {"dimmer", 1},
                                                      {"Dimmer2", 0},
                                                      {"", 0},
                                                      {"Pan", 2},
                                                      {"Tilt", 3},
                                                      {"Gobo1", 0},
                                                      {"ColorAdd_R", 10},
                                                      {"ColorRGB_Red", 10},
                                                      {"ColorSub_C", 10},
                                                      {"ColorSub_M", 11},
                                                      {"ColorSub_Y", 12},
                                                      {"ColorSub_R", 13},
                                                      {"ColorSub_G", 14},
                                                      {"ColorSub_B", 15},
                                                      {"ColorRGB_Yellow", 15},
                                                      {"ColorAdd_RY", 16},
                                                      {"ColorAdd_GY", 17},
                                                      {"ColorAdd_GC", 18},
                                                      {"ColorAdd_BC", 19},
                                                      {"ColorAdd_BM", 20},
                                                      {"ColorAdd_RM", 21},
                                                      {"ColorAdd_W", 22},
                                                      {"ColorAdd_WW", 23},
                                                      {"ColorAdd_CW", 24},
                                                      {"ColorAdd_UV", 25},
                                                      {"HSB_Hue", 26},
                                                      {"HSB_Saturation", 27},
                                                      {"HSB_Brightness", 28},
                                                      {"HSB_Quality", 29},
                                                      {"CIE_X", 30},
                                                      {"CIE_Y", 31},
                                                      {"CIE_Brightness", 32},
                                                      {"ColorAdd_G", 11},
                                                      {"ColorAdd_B", 12},
                                                      {"ColorAdd_C", 13},
                                                      {"ColorAdd_M", 14},
                                                      {"ColorAdd_Y", 15},
                                                      {"ColorRGB_Green", 11},
                                                      {"ColorRGB_Blue", 12},
                                                      {"ColorRGB_Cyan", 13},
                                                      {"ColorRGB_Magenta", 14}};
    for (const auto& [name, code] : table) QTest::newRow(*name ? name : "empty") << QString(name) << code;
  }

  void attributeTypes() {
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(int(GDTFHelpers::LookupAttributeType(name)), code);
  }
};
VS_TEST(GDTFProfileTest)

#include "GDTFHelpers_test.moc"
