#include "PluginMetaEditorPanel.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "PluginResource.h"
#include "PluginTabPanels.h"
#include "StringHelpers.h"
#include "base/SuperListHeader.h"

namespace {

QLabel* MetaHeading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// The explanation under a type button: smaller, wrapping, indented under the button's text.
QLabel* MetaTypeNote(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.9);
  label->setFont(font);
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

QToolButton* MetaListButton(const QString& text, const QString& tip, const QString& iconName, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setIcon(QIcon::fromTheme(iconName));
  button->setFocusPolicy(Qt::NoFocus);
  button->setEnabled(false);  // the settings definition is read, not edited, here
  return button;
}

}  // namespace

PluginMetaEditorContainer::PluginMetaEditorContainer(QWidget* parent)
    : QWidget(parent),
      mVersion(new QLineEdit(this)),
      mDate(new QLineEdit(this)),
      mAuthor(new QLineEdit(this)),
      mEmail(new QLineEdit(this)),
      mWeb(new QLineEdit(this)),
      mBrief(new QLineEdit(this)),
      mDescription(new QPlainTextEdit(this)),
      mIcon(new QLabel(this)),
      mExtension(new QRadioButton(QStringLiteral("Extension"), this)),
      mService(new QRadioButton(QStringLiteral("Service"), this)),
      mClassName(new QLineEdit(this)),
      mSettings(new QTreeWidget(this)),
      mSettingAdd(MetaListButton(QStringLiteral("+"), QStringLiteral("Add Setting"), QStringLiteral("list-add"), this)),
      mSettingDelete(
          MetaListButton(QStringLiteral("−"), QStringLiteral("Remove Setting"), QStringLiteral("list-remove"), this)) {
  // The version and date are free text, kept exactly as typed.
  mVersion->setMinimumWidth(100);
  mDate->setMinimumWidth(100);
  mVersion->setMaximumWidth(160);
  mDate->setMaximumWidth(160);
  mDescription->setTabChangesFocus(true);
  mDescription->setMinimumHeight(86);
  mDescription->setMaximumHeight(120);
  mIcon->setMinimumSize(86, 86);
  mIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mIcon->setFrameShape(QFrame::StyledPanel);
  mIcon->setAlignment(Qt::AlignCenter);
  mClassName->setMinimumWidth(140);
  mClassName->setMaximumWidth(240);
  auto* types = new QButtonGroup(this);
  types->addButton(mExtension);
  types->addButton(mService);

  SuperListHeader::Install(*mSettings);
  mSettings->setColumnCount(4);
  mSettings->setHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Key"), QStringLiteral("Default")});
  // Only the names are shown: the other columns keep their headings' width and the names the rest.
  mSettings->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  mSettings->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  mSettings->header()->setSectionsMovable(false);
  mSettings->setRootIsDecorated(false);
  mSettings->setSelectionMode(QAbstractItemView::SingleSelection);
  mSettings->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mSettings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mSettings->setMinimumHeight(100);
  mSettings->setMaximumHeight(160);

  auto* general = new QFormLayout;
  general->setContentsMargins(24, 0, 0, 0);
  general->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  general->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  general->addRow(QStringLiteral("Version:"), mVersion);
  general->addRow(QStringLiteral("Date:"), mDate);
  general->addRow(QStringLiteral("Author:"), mAuthor);
  general->addRow(QStringLiteral("Email:"), mEmail);
  general->addRow(QStringLiteral("Web Site:"), mWeb);
  general->addRow(QStringLiteral("Brief:"), mBrief);
  general->addRow(QStringLiteral("Description:"), mDescription);
  general->addRow(QStringLiteral("Icon:"), mIcon);

  const int indent = 24 + style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                     style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  auto* type = new QVBoxLayout;
  type->setContentsMargins(24, 0, 0, 0);
  type->addWidget(mExtension);
  QLabel* extensionNote = MetaTypeNote(
      QStringLiteral("Plugins of this type extend functionality by providing JavaScript functions to be used from "
                     "within the Talvic environment."),
      this);
  extensionNote->setContentsMargins(indent - 24, 0, 0, 0);
  type->addWidget(extensionNote);
  type->addWidget(mService);
  QLabel* serviceNote = MetaTypeNote(
      QStringLiteral("Plugins of this type provide a service to Vestro by utilizing separate instances of this "
                     "plugin."),
      this);
  serviceNote->setContentsMargins(indent - 24, 0, 0, 0);
  type->addWidget(serviceNote);
  auto* classRow = new QFormLayout;
  classRow->setContentsMargins(indent, 4, 0, 0);
  classRow->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // Indented under the type buttons, the row would be the form's widest: in a narrow window the
  // field goes under its label rather than past the view's edge.
  classRow->setRowWrapPolicy(QFormLayout::WrapLongRows);
  classRow->addRow(QStringLiteral("Class Name:"), mClassName);

  auto* strip = new QHBoxLayout;
  strip->setSpacing(0);
  strip->addWidget(mSettingAdd);
  strip->addWidget(mSettingDelete);
  strip->addStretch(1);
  auto* settings = new QVBoxLayout;
  settings->setContentsMargins(24, 0, 0, 0);
  settings->setSpacing(0);
  settings->addWidget(mSettings);
  settings->addLayout(strip);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->addWidget(MetaHeading(QStringLiteral("General Info"), this));
  layout->addLayout(general);
  layout->addSpacing(12);
  layout->addWidget(MetaHeading(QStringLiteral("Plugin Type"), this));
  layout->addLayout(type);
  layout->addLayout(classRow);
  layout->addSpacing(12);
  layout->addWidget(MetaHeading(QStringLiteral("Settings Definition"), this));
  layout->addLayout(settings);
  layout->addStretch(1);

  setTabOrder(mVersion, mDate);
  setTabOrder(mDate, mAuthor);
  setTabOrder(mAuthor, mEmail);
  setTabOrder(mEmail, mWeb);
  setTabOrder(mWeb, mBrief);
  setTabOrder(mBrief, mDescription);
  setTabOrder(mDescription, mExtension);
  setTabOrder(mExtension, mService);
  setTabOrder(mService, mSettings);
  setTabOrder(mSettings, mClassName);

  // Only the user's edits reach the plugin: filling a line field raises no textEdited, and the
  // description's and type buttons' signals are blocked while the form fills them.
  const auto edits = [this](QLineEdit* field, QString PluginResource::*member) {
    connect(field, &QLineEdit::textEdited, this, [this, member](const QString& text) {
      if (!mPlugin) return;
      (*mPlugin).*member = text;
      CheckTouched();
    });
  };
  edits(mVersion, &PluginResource::version);
  edits(mDate, &PluginResource::date);
  edits(mAuthor, &PluginResource::author);
  edits(mEmail, &PluginResource::email);
  edits(mWeb, &PluginResource::web);
  edits(mBrief, &PluginResource::brief);
  edits(mClassName, &PluginResource::className);
  connect(mDescription, &QPlainTextEdit::textChanged, this, [this] {
    if (!mPlugin) return;
    mPlugin->description = mDescription->toPlainText();
    CheckTouched();
  });
  connect(mExtension, &QRadioButton::toggled, this, [this](bool on) {
    if (on) SetType(false);
  });
  connect(mService, &QRadioButton::toggled, this, [this](bool on) {
    if (on) SetType(true);
  });
}

void PluginMetaEditorContainer::setPlugin(const std::shared_ptr<PluginResource>& plugin) {
  mPlugin = plugin;
  Populate();
}

void PluginMetaEditorContainer::Populate() {
  if (!mPlugin || !mPlugin->valid) {
    ClearFields();
    return;
  }
  // A text shown cut cannot be edited here: what was typed into it would be stored cut.
  const auto cut = [this](QString PluginResource::*member) { return mPlugin->WholeText(member) != (*mPlugin).*member; };
  const QString cutTip = QStringLiteral("Too long to edit here; kept as the file has it.");
  const std::pair<QLineEdit*, QString PluginResource::*> texts[] = {
      {mAuthor, &PluginResource::author}, {mBrief, &PluginResource::brief},     {mDate, &PluginResource::date},
      {mEmail, &PluginResource::email},   {mVersion, &PluginResource::version}, {mWeb, &PluginResource::web}};
  for (const auto& [field, member] : texts) {
    field->setText((*mPlugin).*member);
    field->setCursorPosition(0);
    field->setEnabled(true);
    field->setReadOnly(cut(member));
    field->setToolTip(field->isReadOnly() ? cutTip : QString());
  }
  {
    const QSignalBlocker quiet(mDescription);
    mDescription->setPlainText(mPlugin->description);
  }
  mDescription->setEnabled(true);
  mDescription->setReadOnly(cut(&PluginResource::description));
  mDescription->setToolTip(mDescription->isReadOnly() ? cutTip : QString());
  mIcon->clear();
  if (const QImage icon = PluginPicture(mPlugin->icon); !icon.isNull())
    mIcon->setPixmap(QPixmap::fromImage(icon.scaled(QSize(80, 80), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  mIcon->setEnabled(true);
  {
    const QSignalBlocker quietExtension(mExtension);
    const QSignalBlocker quietService(mService);
    (mPlugin->service ? mService : mExtension)->setChecked(true);
  }
  mClassName->setText(mPlugin->service ? mPlugin->className : QString());
  mClassName->setEnabled(mPlugin->service);
  mClassName->setReadOnly(cut(&PluginResource::className));
  mClassName->setToolTip(mClassName->isReadOnly() ? cutTip : QString());
  mExtension->setEnabled(true);
  mService->setEnabled(true);
  mSettings->clear();
  for (const PluginResource::Json& entry : mPlugin->settings) {
    QString name = QStringLiteral("?");
    if (entry.is_object() && entry.contains("name")) {
      const PluginResource::Json& value = entry["name"];
      name = StringExtensions::CutText(
          QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump()),
          PluginResource::kLongestMetaLine);
    }
    new QTreeWidgetItem(mSettings, {name});
  }
}

void PluginMetaEditorContainer::ClearFields() {
  for (QLineEdit* field : {mAuthor, mBrief, mDate, mEmail, mVersion, mWeb, mClassName}) {
    field->clear();
    field->setEnabled(false);
  }
  {
    const QSignalBlocker quiet(mDescription);
    mDescription->clear();
  }
  mDescription->setEnabled(false);
  mIcon->clear();
  mIcon->setEnabled(false);
  // An exclusive group keeps one button checked; it lets go for a moment to show no type at all.
  QButtonGroup* types = mExtension->group();
  types->setExclusive(false);
  for (QRadioButton* button : {mService, mExtension}) {
    const QSignalBlocker quiet(button);
    button->setChecked(false);
    button->setEnabled(false);
  }
  types->setExclusive(true);
}

void PluginMetaEditorContainer::SetType(bool service) {
  if (!mPlugin) return;
  mPlugin->service = service;
  // The class name stays in the plugin while it is an extension; it is only not written then.
  mClassName->setText(service ? mPlugin->className : QString());
  mClassName->setEnabled(service);
  CheckTouched();
}

void PluginMetaEditorContainer::CheckTouched() {
  if (mPlugin) emit Touched(mPlugin->Touched());
}

// ---------------------------------------------------------------------------------------------

PluginMetaEditorPanel::PluginMetaEditorPanel(QWidget* parent)
    : VSEditorPanel(parent), mScrollView(new QScrollArea(this)), mForm(new PluginMetaEditorContainer) {
  mScrollView->setFrameShape(QFrame::NoFrame);
  mScrollView->setWidgetResizable(true);
  mScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mScrollView->setWidget(mForm);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mScrollView);
  connect(mForm, &PluginMetaEditorContainer::Touched, this, &PluginMetaEditorPanel::MetaTouched);
}

void PluginMetaEditorPanel::CopyToFields(const QVariant& data, bool flag) {
  if (!flag) mPlugin = PluginOf(data);
  mForm->setPlugin(mPlugin);
}

void PluginMetaEditorPanel::ClearFields() {
  mPlugin = nullptr;
  mForm->setPlugin(nullptr);
}
