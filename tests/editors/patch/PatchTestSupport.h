#pragma once
// What the fixture patch tests share: a home of the test's own (its library: the example
// definitions shipped with the program, and what a test puts into its fixture folder), and
// generated definitions.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <optional>

#include "FileHelpers.h"

namespace PatchTest {

struct Home {
  QTemporaryDir home;
  QByteArray oldHome = qgetenv("HOME");
  // The user's fixture folder in this home; empty when it could not be made (a full disk), so
  // that what the test reads or writes there fails, and says so.
  QString definitions;
  Home() {
    qputenv("HOME", home.path().toUtf8());
    const std::optional<QFileInfo> documents = FileExtensions::GetDocumentsFolder();
    const QString folder =
        documents ? documents->absoluteFilePath() + QStringLiteral("/Fixture Definitions") : QString();
    if (home.isValid() && !folder.isEmpty() && QDir().mkpath(folder))
      definitions = folder;
    else
      qWarning("the test's home could not be made (%s)", qPrintable(home.errorString()));
  }
  ~Home() { qputenv("HOME", oldHome); }
};

// Makes count definitions of the manufacturer "Bench Lights" ("Bench Fixture 0", 1, …), each with
// its own thumbnail of side × side pixels, from a shipped example.
inline bool MakeManufacturer(const QString& folder, int count, int side) {
  const QString example = FileExtensions::GetResourcesFolder().absoluteFilePath() +
                          QStringLiteral("/Example Fixtures/Generic RGB LED PAR.gdtf");
  const QString script = QStringLiteral(R"(
import re, struct, sys, zipfile, zlib
source, folder, count, side = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
with zipfile.ZipFile(source) as z:
    xml = z.read("description.xml").decode("utf-8")
def png(i):
    rows = b"".join(b"\0" + bytes(((i * 37 + y) % 256, (y * 3) % 256, (i * 11) % 256)) * side for y in range(side))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    head = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
for i in range(count):
    text = re.sub(r'Manufacturer="[^"]*"', 'Manufacturer="Bench Lights"', xml, count=1)
    text = re.sub(r'(<FixtureType[^>]*?) Name="[^"]*"', r'\1 Name="Bench Fixture %d"' % i, text, count=1)
    text = re.sub(r'FixtureTypeID="[^"]*"', 'FixtureTypeID="BE0C%04X-0000-4000-8000-%012X"' % (i, i), text, count=1)
    text = re.sub(r'Thumbnail="[^"]*"', 'Thumbnail="thumb%d"' % i, text, count=1)
    with zipfile.ZipFile("%s/Bench Fixture %d.gdtf" % (folder, i), "w") as out:
        out.writestr("description.xml", text)
        out.writestr("thumb%d.png" % i, png(i))
)");
  return QProcess::execute(QStringLiteral("python3"), {QStringLiteral("-c"), script, example, folder,
                                                       QString::number(count), QString::number(side)}) == 0;
}

// Writes the definition file `file`, made from the shipped dimmer: the manufacturer, fixture name
// and fixture type id (built from `typeNumber`) given, with one copy of the dimmer's mode per name.
inline bool MakeDefinition(const QString& file, const QString& manufacturer, const QString& name, int typeNumber,
                           const QStringList& modes) {
  const QString example =
      FileExtensions::GetResourcesFolder().absoluteFilePath() + QStringLiteral("/Example Fixtures/Generic Dimmer.gdtf");
  const QString script = QStringLiteral(R"(
import re, sys, zipfile
source, target, manufacturer, name, number = sys.argv[1:6]
modes = sys.argv[6:]
with zipfile.ZipFile(source) as z:
    xml = z.read("description.xml").decode("utf-8")
quote = lambda text: text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
xml = re.sub(r'Manufacturer="[^"]*"', lambda m: 'Manufacturer="%s"' % quote(manufacturer), xml, count=1)
xml = re.sub(r'(<FixtureType[^>]*?) Name="[^"]*"', lambda m: m.group(1) + ' Name="%s"' % quote(name), xml, count=1)
xml = re.sub(r'FixtureTypeID="[^"]*"', 'FixtureTypeID="D0C5%04X-0000-4000-8000-000000000000"' % int(number), xml, count=1)
block = re.search(r'<DMXMode Name="[^"]*".*?</DMXMode>', xml, re.S).group(0)
copies = "".join(block.replace(re.search(r'Name="[^"]*"', block).group(0), 'Name="%s"' % quote(mode), 1) for mode in modes)
xml = xml.replace(block, copies)
with zipfile.ZipFile(target, "w") as out:
    out.writestr("description.xml", xml)
)");
  return QProcess::execute(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script, example, file,
                                                                  manufacturer, name, QString::number(typeNumber)} +
                                                          modes) == 0;
}

}  // namespace PatchTest
