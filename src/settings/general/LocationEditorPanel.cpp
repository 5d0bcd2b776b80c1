#include "LocationEditorPanel.h"
#include "panels/PanelTitle.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QUrl>
#include <QVBoxLayout>

#include "DebugExtensions.h"
#include "GeneralValues.h"
#include "MapLinkButton.h"
#include "ShowConfig.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"

namespace {
const char* const kKeys[] = {"astro,latitude", "astro,longitude"};
const QString kOffsetKey = QStringLiteral("astro,offset");
// What the fields of a coordinate the file does not hold show.
const QString kLocationUnset = QStringLiteral("not set");
const QString kLocationUnsetNumber = QStringLiteral("–");

QString NumberList(int last, const QString& mark) {
  QStringList lines;
  for (int n = 0; n <= last; ++n) lines << QStringLiteral("%1|%1%2").arg(n).arg(mark);
  return lines.join(u'\r');
}

// The leading decimal number of a text, 0 when it holds none.
double LeadingNumber(const QString& text) {
  qsizetype end = 0;
  if (end < text.size() && text.at(end) == u'-') ++end;
  bool point = false;
  while (end < text.size() && (text.at(end).isDigit() || (!point && text.at(end) == u'.'))) {
    if (text.at(end) == u'.') point = true;
    ++end;
  }
  return text.left(end).toDouble();
}
}  // namespace

LocationEditorPanel::LocationEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(620, 342);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  PanelTitle::Add(layout, this, QStringLiteral("Location"), QStringLiteral("general-location"));
  // Rows of degrees, minutes, seconds and hemisphere for each coordinate, then a row with both
  // as decimal degrees. The Tab key follows the rows, so what is typed after the decimal latitude
  // lands in the decimal longitude.
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 4, 0, 0);
  grid->setHorizontalSpacing(6);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  const auto heading = [&](const char* text, int row, int column) {
    auto* label = new QLabel(QLatin1String(text), this);
    label->setFont(small);
    grid->addWidget(label, row, column);
  };
  heading("Degrees", 0, 1);
  heading("Minutes", 0, 2);
  heading("Seconds", 0, 3);
  const char* const labels[] = {"Latitude:", "Longitude:"};
  const char* const directions[] = {"0|North of the Equator\r1|South of the Equator",
                                    "0|East of Greenwich\r1|West of Greenwich"};
  QWidget* previous = nullptr;
  const auto chain = [&previous](QWidget* next) {
    if (previous) setTabOrder(previous, next);
    previous = next;
  };
  for (int c = 0; c < 2; ++c) {
    Row& r = mRows[c];
    const int top = 1 + 2 * c;
    auto* label = new QLabel(QLatin1String(labels[c]), this);
    grid->addWidget(label, top, 0);
    const QString coordinate = QLatin1String(labels[c]).chopped(1);
    r.decimal = new SuperTextField(this);
    r.decimal->allowNumbersOnly = true;
    r.decimal->allowDecimals = true;
    r.decimal->allowNegatives = true;
    r.decimal->setPlaceholderText(kLocationUnset);
    r.decimal->setAccessibleName(coordinate + QStringLiteral(" in decimal degrees"));
    r.decimal->setMinimumWidth(80);
    auto menu = [this](const QString& list, const QString& name, int characters, const QString& unset) {
      auto* m = new SuperPopupMenu(this);
      m->BuildMenu(list);
      m->setAccessibleName(name);
      m->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      // The menus show numbers and words, no pictures: no room is kept for one.
      m->setIconSize(QSize(0, 0));
      m->setMinimumContentsLength(characters);
      // What a menu shows while its coordinate is not set.
      m->setPlaceholderText(unset);
      return m;
    };
    r.degrees = menu(NumberList(c == kLatitude ? 90 : 180, QStringLiteral("°")),
                     coordinate + QStringLiteral(" degrees"), 4, kLocationUnsetNumber);
    r.minutes =
        menu(NumberList(59, QStringLiteral("'")), coordinate + QStringLiteral(" minutes"), 3, kLocationUnsetNumber);
    r.seconds =
        menu(NumberList(59, QStringLiteral("\"")), coordinate + QStringLiteral(" seconds"), 3, kLocationUnsetNumber);
    label->setBuddy(r.degrees);
    // Digits typed on these menus pick that number, as a technician expects; see eventFilter.
    for (SuperPopupMenu* m : {r.degrees, r.minutes, r.seconds}) {
      m->installEventFilter(this);
      m->setToolTip(QStringLiteral("Type the number or pick it from the list"));
    }
    r.remainder = new SuperTextField(this);
    r.remainder->allowNumbersOnly = true;
    r.remainder->setMaxLength(4);
    r.remainder->setMinimumWidth(44);
    r.remainder->setMaximumWidth(64);
    r.remainder->setPlaceholderText(kLocationUnsetNumber);
    r.remainder->setAccessibleName(coordinate + QStringLiteral(" fraction of the second"));
    r.direction = menu(QLatin1String(directions[c]), coordinate + QStringLiteral(" direction"), 12, kLocationUnset);
    grid->addWidget(r.degrees, top, 1);
    grid->addWidget(r.minutes, top, 2);
    grid->addWidget(r.seconds, top, 3);
    auto* fraction = new QHBoxLayout();
    fraction->setSpacing(2);
    fraction->addWidget(new QLabel(QStringLiteral("."), this));
    fraction->addWidget(r.remainder);
    grid->addLayout(fraction, top, 4);
    grid->addWidget(r.direction, top + 1, 1, 1, 4);
    for (QWidget* w : std::initializer_list<QWidget*>{r.degrees, r.minutes, r.seconds, r.remainder, r.direction})
      chain(w);
    for (SuperPopupMenu* m : {r.degrees, r.minutes, r.seconds, r.direction})
      connect(m, &SuperPopupMenu::UserChanged, this, [this, c] { UserChangedDMS(c); });
    connect(r.remainder, &SuperTextField::TextChanged, this, [this, c] { UserChangedDMS(c); });
    connect(r.decimal, &SuperTextField::TextChanged, this, [this, c] { UserChangedDecimal(c); });
  }
  grid->setRowMinimumHeight(5, 8);
  heading("Latitude", 6, 1);
  heading("Longitude", 6, 3);
  auto* decimalLabel = new QLabel(QStringLiteral("Decimal:"), this);
  decimalLabel->setBuddy(mRows[kLatitude].decimal);
  grid->addWidget(decimalLabel, 7, 0);
  grid->addWidget(mRows[kLatitude].decimal, 7, 1, 1, 2);
  grid->addWidget(mRows[kLongitude].decimal, 7, 3, 1, 2);
  chain(mRows[kLatitude].decimal);
  chain(mRows[kLongitude].decimal);
  mMapButton = new MapLinkButton(this);
  mMapButton->setObjectName(QStringLiteral("MapButton"));
  connect(mMapButton, &QPushButton::clicked, this, [this] {
    const QUrl url = MapURL();
    if (url.isValid()) QDesktopServices::openUrl(url);
  });
  grid->addWidget(mMapButton, 8, 1, 1, 4, Qt::AlignLeft);
  chain(mMapButton);
  grid->setColumnStretch(5, 1);
  layout->addLayout(grid);
  auto* note = new QLabel(
      QStringLiteral("Astronomical times are calculated by the controller from its system clock, time zone and "
                     "daylight saving information.\n\ntimeanddate.com shows the latitude and longitude of any city, "
                     "state, country or region in its database:"),
      this);
  note->setWordWrap(true);
  layout->addSpacing(12);
  layout->addWidget(note);
  auto* search = new QPushButton(QStringLiteral("Search on timeanddate.com"), this);
  search->setObjectName(QStringLiteral("PlaceSearchButton"));
  connect(search, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(PlaceSearchURL()); });
  chain(search);
  auto* searchRow = new QHBoxLayout();
  searchRow->addStretch(1);
  searchRow->addWidget(search);
  searchRow->addStretch(1);
  layout->addLayout(searchRow);
  layout->addStretch(1);
}

QUrl LocationEditorPanel::PlaceSearchURL() {
  return QUrl(QStringLiteral("https://www.timeanddate.com/worldclock/search.html"));
}

QUrl LocationEditorPanel::MapURL() const {
  if (!mValues[kLatitude] || !mValues[kLongitude]) return QUrl();
  return mMapButton->Address(GeneralValues::CoordinateText(*mValues[kLatitude]),
                             GeneralValues::CoordinateText(*mValues[kLongitude]));
}

void LocationEditorPanel::Show(int coordinate) {
  const Row& r = mRows[coordinate];
  const std::optional<double>& v = mValues[coordinate];
  if (!v) {
    for (SuperPopupMenu* m : {r.degrees, r.minutes, r.seconds, r.direction}) m->ClearSelection();
    r.degrees->setPlaceholderText(kLocationUnsetNumber);
    r.remainder->setMText(QString());
    r.decimal->setMText(QString());
    return;
  }
  const GeneralValues::DMS dms = GeneralValues::DecimalToDMS(*v);
  // Degrees beyond the menu's rows (a latitude of 123.5) show as the number they are.
  r.degrees->setPlaceholderText(QStringLiteral("%1°").arg(dms.degrees));
  r.degrees->setItemIndex(dms.degrees);
  r.minutes->setItemIndex(dms.minutes);
  r.seconds->setItemIndex(dms.seconds);
  r.remainder->setMText(GeneralValues::RemainderText(dms.remainder));
  r.direction->setItemIndex(dms.direction);
}

bool LocationEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == mTypedMenu) mTypedMenu = nullptr;
  if (event->type() != QEvent::KeyPress) return VSEditorPanel::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace() ||
      (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return VSEditorPanel::eventFilter(watched, event);
  for (int c = 0; c < 2; ++c)
    for (SuperPopupMenu* m : {mRows[c].degrees, mRows[c].minutes, mRows[c].seconds})
      if (m == watched) {
        TypeOnMenu(c, *m, text);
        return true;
      }
  return VSEditorPanel::eventFilter(watched, event);
}

void LocationEditorPanel::TypeOnMenu(int coordinate, SuperPopupMenu& menu, const QString& text) {
  // Digits typed in quick succession make one number ("4", "5" picks 45); a number with no row
  // starts again at the digit just typed ("9", "5" on the latitude degrees picks 5, as 95 is
  // beyond 90). Anything but a digit picks nothing and sounds the alert.
  if (text.size() != 1 || text.at(0) < u'0' || text.at(0) > u'9') {
    SystemBeep::Beep();
    return;
  }
  if (mTypedMenu != &menu || !mTypedClock.isValid() || mTypedClock.elapsed() > QApplication::keyboardInputInterval())
    mTyped.clear();
  mTypedMenu = &menu;
  mTypedClock.start();
  // The rows of these menus are the numbers 0 to count() - 1, each its own tag; every menu has
  // a row for each single digit.
  mTyped += text;
  if (mTyped.size() > 3 || mTyped.toInt() >= menu.count()) mTyped = text;
  const qint64 value = mTyped.toInt();
  if (menu.itemIndex() == value) return;
  menu.setItemIndex(value);
  UserChangedDMS(coordinate);
}

void LocationEditorPanel::UserChangedDMS(int coordinate) {
  const Row& r = mRows[coordinate];
  auto pick = [](const SuperPopupMenu* m) { return std::max<qint64>(0, m->itemIndex()); };
  // Only the coordinate edited is recomputed: the other keeps its exact value.
  const double v = GeneralValues::DMSToDecimal(pick(r.degrees), pick(r.minutes), pick(r.seconds), r.remainder->mText(),
                                               int(pick(r.direction)));
  mValues[coordinate] = v;
  r.decimal->setMText(GeneralValues::CoordinateText(v));
  CheckTouched();
}

void LocationEditorPanel::UserChangedDecimal(int coordinate) {
  const QString text = mRows[coordinate].decimal->mText();
  mValues[coordinate] = text.isEmpty() ? std::nullopt : std::optional<double>(LeadingNumber(text));
  Show(coordinate);
  CheckTouched();
}

void LocationEditorPanel::CheckTouched() { SettingsPage::SetContainerTouched(*this, mValues != mOriginals); }

bool LocationEditorPanel::CanApply() {
  // The file has no empty coordinate: one the show holds is replaced, never taken away by a
  // cleared field.
  static const char* const kCleared[2] = {
      "The latitude field is empty. Type the latitude in decimal degrees, or choose its degrees, minutes and "
      "seconds.",
      "The longitude field is empty. Type the longitude in decimal degrees, or choose its degrees, minutes and "
      "seconds."};
  for (int c = 0; c < 2; ++c)
    if (!mValues[c] && mOriginals[c]) {
      SettingsPage::Refuse(this, QLatin1String(kCleared[c]));
      return false;
    }
  if (mValues[kLatitude] && !GeneralValues::LatitudeInRange(*mValues[kLatitude])) {
    SettingsPage::Refuse(this, QStringLiteral("The latitude must lie between 90° south (-90) and 90° north (90)."));
    return false;
  }
  if (mValues[kLongitude] && !GeneralValues::LongitudeInRange(*mValues[kLongitude])) {
    SettingsPage::Refuse(this, QStringLiteral("The longitude must lie between 180° west (-180) and 180° east (180)."));
    return false;
  }
  return true;
}

void LocationEditorPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = SettingsPage::Tree(*this);
  if (!tree) return;
  for (int c = 0; c < 2; ++c) {
    const QString key = QLatin1String(kKeys[c]);
    mOriginals[c] =
        tree->GetValue(key, true).IsUnset() ? std::nullopt : std::optional<double>(tree->GetDoubleValue(key, 0));
    mValues[c] = mOriginals[c];
    Show(c);
    if (mValues[c]) mRows[c].decimal->setMText(GeneralValues::CoordinateText(*mValues[c]));
  }
}

void LocationEditorPanel::CopyFromFields(const QVariant&) {
  ShowConfig* tree = SettingsPage::Tree(*this);
  DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (!tree) return;
  for (int c = 0; c < 2; ++c) {
    // A coordinate left alone keeps its stored text; a missing one stays missing.
    if (mValues[c] == mOriginals[c] || !mValues[c]) continue;
    tree->SetValue(QLatin1String(kKeys[c]), LibConfig::Value(GeneralValues::CoordinateText(*mValues[c]).toLatin1()));
  }
  tree->RemoveValue(kOffsetKey);
}

bool LocationEditorPanel::TakeCopiedAsOriginals() {
  for (int c = 0; c < 2; ++c)
    if (mValues[c]) mOriginals[c] = mValues[c];
  // A cleared coordinate was not copied: it stays an edit.
  return mValues == mOriginals;
}

void LocationEditorPanel::DoRevert() {
  mValues = mOriginals;
  for (int c = 0; c < 2; ++c) {
    Show(c);
    mRows[c].decimal->setMText(mValues[c] ? GeneralValues::CoordinateText(*mValues[c]) : QString());
  }
}
