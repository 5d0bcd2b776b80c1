#include "VSRulePart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>

#include "ColorExtensions.h"
#include "ResourcePictures.h"
#include "StringExtensionsTruncate.h"
#include "base/VestroUIHelpers.h"
#include "model/RuleNumbers.h"
#include "view/VSRuleView.h"

namespace {
constexpr qint64 kHeight = 20;
constexpr qint64 kPillInset = 8;  // the label's distance from the pill's left edge
constexpr qint64 kFrame = 16;     // one frame of a row-button picture strip
// Frames of a row-button strip, from the top.
constexpr qint64 kHoveredFrame = 0;
constexpr qint64 kPressedFrame = 16;
constexpr qint64 kIdleFrame = 32;
// A script button keeps this much free at the right edge, more while the row buttons show.
constexpr qint64 kScriptRightRoom = 6;
constexpr qint64 kScriptRightRoomWithButtons = 112;

const QString kChoose = QStringLiteral("Choose\u2026");
const QString kNone = QStringLiteral("None");

struct ButtonPicture {
  const char* name;
  qint64 width;  // 0: the picture's own width
};

ButtonPicture PictureOf(qint64 buttonType) {
  switch (buttonType) {
    case VSRulePart::Delete:
      return {"Delete_Sprite", 16};
    case VSRulePart::And:
      return {"And_Sprite", 42};
    case VSRulePart::Or:
      return {"Or_Sprite", 35};
    case VSRulePart::Then:
      return {"Then_Sprite", 48};
    default:
      return {"Menu_Sprite", 0};
  }
}

QImage Strip(qint64 buttonType) {
  const QString name = QString::fromLatin1(PictureOf(buttonType).name);
  return ResourcePictures::Picture(ColorExtensions::IsDarkAppearance() ? name + QStringLiteral("_Dark") : name);
}

qint64 RowButtonWidth(qint64 buttonType) {
  const ButtonPicture picture = PictureOf(buttonType);
  return picture.width > 0 ? picture.width : Strip(buttonType).width();
}

// The key texts the view hands to a text field for the keys that do not type.
bool IsIgnoredKey(QChar key) {
  switch (key.unicode()) {
    case 1:   // Home
    case 4:   // End
    case 11:  // Page Up
    case 12:  // Page Down
    case 27:  // Escape
    case 28:  // arrows
    case 29:
    case 30:
    case 31:
    case 127:  // forward delete
      return true;
    default:
      return false;
  }
}

}  // namespace

VSRulePart::VSRulePart(VSRuleView* view) : mParentView(view) {}

VSRulePart::Part VSRulePart::MakeStaticText(VSRuleView* view, const QString& text, qint64 style, bool newLine) {
  auto part = std::make_shared<VSRulePart>(view);
  part->type = StaticText;
  part->text = text;
  part->variation = style;
  part->newLine = newLine;
  return part;
}

VSRulePart::Part VSRulePart::MakeBound(VSRuleView* view, PartType type, const Phrase& phrase, qint64 paramIndex) {
  auto part = std::make_shared<VSRulePart>(view);
  part->type = type;
  part->phrase = phrase;
  part->phraseIndex = paramIndex;
  part->value = phrase->Param(paramIndex);
  return part;
}

VSRulePart::Part VSRulePart::MakeMenu(VSRuleView* view, const Phrase& phrase, qint64 paramIndex,
                                      std::shared_ptr<RuleMenu> menu, qint64 variation) {
  Part part = MakeBound(view, Menu, phrase, paramIndex);
  part->menu = std::move(menu);
  part->variation = variation;
  return part;
}

VSRulePart::Part VSRulePart::MakeMenu(VSRuleView* view, const Phrase& phrase, qint64 paramIndex,
                                      const QString& menuText, qint64 variation) {
  Part part = MakeBound(view, Menu, phrase, paramIndex);
  part->text = menuText;
  part->variation = variation;
  return part;
}

VSRulePart::Part VSRulePart::MakeTextField(VSRuleView* view, const Phrase& phrase, qint64 paramIndex) {
  return MakeBound(view, TextField, phrase, paramIndex);
}

VSRulePart::Part VSRulePart::MakeRowButton(VSRuleView* view, qint64 index, ButtonType buttonType,
                                           const QString& value) {
  auto part = std::make_shared<VSRulePart>(view);
  part->type = RowButton;
  part->variation = buttonType;
  part->index = index;
  part->value = value;
  part->visible = false;
  return part;
}

VSRulePart::Part VSRulePart::MakeSpacer(VSRuleView* view, qint64 width) {
  auto part = std::make_shared<VSRulePart>(view);
  part->type = Spacer;
  part->width = width;
  return part;
}

VSRulePart::Part VSRulePart::MakeScriptButton(VSRuleView* view, const Phrase& phrase, qint64 paramIndex) {
  return MakeBound(view, ScriptButton, phrase, paramIndex);
}

RuleMenu VSRulePart::BuildMenu(const QString& selected) const {
  if (menu) {
    RuleMenu ready = *menu;
    ready.CheckValue(selected);
    return ready;
  }
  return RuleMenuText::Build(text, variation & PlainNames, selected);
}

QString VSRulePart::StringForMenuItemID(qint64 id) const {
  return menu ? menu->LabelOf(id) : RuleMenuText::Label(text, id);
}

bool VSRulePart::IsMenuItemEnabled(qint64 id) const { return !menu || menu->IsEnabled(id); }

double VSRulePart::Hue() const {
  if (!phrase) return 0.3;
  switch (phrase->type) {
    case VSRulePhrase::Whenever:
      return 0.8;
    case VSRulePhrase::And:
    case VSRulePhrase::Or:
      return 0.7;
    case VSRulePhrase::Set:
      return 0.9;
    case VSRulePhrase::To:
      return 0.5;
    case VSRulePhrase::Action:
      return RuleNumbers::Integer(phrase->ParamOr(0)) == 255 ? VestroUIHelpers::kNoActionHue : 0.3;
    default:
      return 0.3;
  }
}

const QFont& VSRulePart::Font(qint64 style) const { return mParentView->PartFont(style); }

const QFontMetrics& VSRulePart::Metrics(qint64 style) const { return mParentView->PartMetrics(style); }

QString VSRulePart::MenuLabel(bool& placeholder, double& hue) const {
  hue = Hue();
  placeholder = value.isEmpty();
  QString label;
  if (placeholder) {
    label = kChoose;
  } else if (variation & PlainNames) {
    label = value;
  } else {
    const qint64 id = RuleNumbers::Integer(value);
    label = StringForMenuItemID(id);
    if (!IsMenuItemEnabled(id)) hue = 0;
  }
  if (variation & Invalid) hue = 0;
  return label;
}

QString VSRulePart::ScriptLabel(qint64 surfaceWidth, bool& placeholder) const {
  placeholder = value.isEmpty();
  const QString full = placeholder ? kNone : VestroUIHelpers::MakeSingleLineTalvic(value);
  const qint64 room =
      surfaceWidth - x - 2 * kPillInset - (hoverButtonsVisible ? kScriptRightRoomWithButtons : kScriptRightRoom);
  return StringExtensions::Truncate(full, Metrics(placeholder ? qint64(Italic) : 0), room);
}

void VSRulePart::Place(qint64 left, qint64 top, qint64 surfaceWidth) {
  x = left;
  y = top;
  height = kHeight;
  switch (type) {
    case StaticText:
      width = Metrics(variation).horizontalAdvance(text);
      break;
    case Menu: {
      mLabel = MenuLabel(mLabelPlaceholder, mLabelHue);
      // A menu that would reach past the view's edge shows the start of its label, ending in "…".
      const QFontMetrics& metrics = Metrics(mLabelPlaceholder ? qint64(Italic) : 0);
      const qint64 room = surfaceWidth - x - 2 * kPillInset - kScriptRightRoom;
      if (metrics.horizontalAdvance(mLabel) > room) mLabel = StringExtensions::Truncate(mLabel, metrics, room);
      width = metrics.horizontalAdvance(mLabel) + 2 * kPillInset;
      break;
    }
    case TextField:
      width = Metrics(Bold).horizontalAdvance(value) + 12;
      break;
    case RowButton:
      width = RowButtonWidth(variation);
      break;
    case Spacer:
      break;
    case ScriptButton:
      mLabel = ScriptLabel(surfaceWidth, mLabelPlaceholder);
      // An empty script does nothing: its "None" looks as a "None" action does.
      mLabelHue = mLabelPlaceholder ? VestroUIHelpers::kNoActionHue : 0.3;
      width = Metrics(mLabelPlaceholder ? qint64(Italic) : 0).horizontalAdvance(mLabel) + 2 * kPillInset;
      break;
  }
}

QRect VSRulePart::Bounds() const { return QRect(int(x), int(y), int(width), int(height)); }

qint64 VSRulePart::NaturalWidth() const {
  if (type != Menu) return width;
  bool placeholder = false;
  double hue = 0;
  const QString label = MenuLabel(placeholder, hue);
  return Metrics(placeholder ? qint64(Italic) : 0).horizontalAdvance(label) + 2 * kPillInset;
}

void VSRulePart::DrawPill(QPainter& painter, const QString& label, bool italic, double hue) const {
  const VestroUIHelpers::PillColors colors = VestroUIHelpers::GetPillColors(hue, enabled, highlighted, label);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF pill(x + 0.5, y + 0.5, width - 1, kHeight - 1);
  painter.setPen(colors.border);
  painter.setBrush(colors.fill);
  painter.drawRoundedRect(pill, kPillInset, kPillInset);
  painter.setPen(colors.text);
  const qint64 style = italic ? qint64(Italic) : 0;
  painter.setFont(Font(style));
  const QFontMetrics& metrics = Metrics(style);
  painter.drawText(int(x + kPillInset), int(y + (kHeight - metrics.height()) / 2 + metrics.ascent()), label);
  painter.restore();
}

void VSRulePart::Draw(QPainter& painter, bool focused) const {
  switch (type) {
    case StaticText: {
      painter.save();
      painter.setFont(Font(variation));
      const QColor background = ColorExtensions::UIColor(2);
      painter.setPen(variation & ErrorColour ? ColorExtensions::Legible(ColorExtensions::UIColor(40), background)
                                             : ColorExtensions::Legible(ColorExtensions::UIColor(4), background));
      const QFontMetrics& metrics = Metrics(variation);
      painter.drawText(int(x), int(y + (kHeight - metrics.height()) / 2 + metrics.ascent()), text);
      painter.restore();
      break;
    }
    case Menu:
    case ScriptButton:
      DrawPill(painter, mLabel, mLabelPlaceholder, mLabelHue);
      break;
    case TextField: {
      painter.save();
      painter.setFont(Font(Bold));
      const QColor box = ColorExtensions::UIColor(3);
      painter.fillRect(QRect(int(x), int(y + 1), int(width), 18), box);
      const QPalette palette = mParentView->palette();
      painter.setPen(highlighted ? palette.color(QPalette::Highlight) : ColorExtensions::UIColor(4));
      painter.drawRect(QRect(int(x), int(y + 1), int(width) - 1, 17));
      QColor textColour = ColorExtensions::Legible(ColorExtensions::UIColor(45), box);
      if (highlighted && selectAllText) {
        // The whole value is selected: the next key replaces it.
        const QColor selection = palette.color(QPalette::Highlight);
        painter.fillRect(QRect(int(x + 2), int(y + 3), int(width - 4), 14), selection);
        textColour = ColorExtensions::Legible(palette.color(QPalette::HighlightedText), selection);
      }
      const QFontMetrics& metrics = Metrics(Bold);
      const int baseline = int(y + (kHeight - metrics.height()) / 2.0 + metrics.ascent());
      painter.setPen(textColour);
      painter.drawText(int(x + 5), baseline, value);
      if (highlighted && !selectAllText) {
        // Typing appends: the caret stands after the value.
        const int caret = int(x + 5) + metrics.horizontalAdvance(value);
        painter.drawLine(caret, int(y + 4), caret, int(y + kHeight - 5));
      }
      painter.restore();
      break;
    }
    case RowButton: {
      if (!visible) break;
      const QImage strip = Strip(variation);
      const qint64 frame = !mHover ? kIdleFrame : highlighted ? kPressedFrame : kHoveredFrame;
      painter.drawImage(QRect(int(x + 2), int(y + 2), int(width), int(kFrame)), strip,
                        QRect(0, int(frame), int(width), int(kFrame)));
      break;
    }
    case Spacer:
      break;
  }
  if (focused && type != TextField && type != Spacer && type != StaticText) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mParentView->palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(x - 1, y - 1, width + 2, kHeight + 2), kPillInset + 1, kPillInset + 1);
    painter.restore();
  }
}

bool VSRulePart::Contains(qint64 px, qint64 py) const {
  return px >= x && px <= x + width && py >= y && py <= y + height;
}

bool VSRulePart::TakesKeyboard() const {
  switch (type) {
    case Menu:
    case TextField:
    case ScriptButton:
    case RowButton:
      return true;
    default:
      return false;
  }
}

bool VSRulePart::MouseDown(qint64 px, qint64 py, bool altKey) {
  if (!Contains(px, py)) return false;
  switch (type) {
    case StaticText:
      return true;
    case Menu:
      OpenMenu(px, py);
      return true;
    case TextField:
      mParentView->setFocusPart(shared_from_this());
      selectAllText = true;
      mParentView->RedrawPart(*this);
      return true;
    case ScriptButton:
      mAltKeyWasPressed = altKey;
      [[fallthrough]];
    case RowButton:
      highlighted = true;
      mParentView->RedrawPart(*this);
      mParentView->setTrackPart(shared_from_this());
      return true;
    case Spacer:
      return false;
  }
  return false;
}

void VSRulePart::OpenMenu(qint64 atX, qint64 atY) {
  const Part self = shared_from_this();  // the choice rebuilds the rows, which drops this part
  const QPointer<VSRuleView> view(mParentView);
  const RuleMenu popup = BuildMenu(value.isEmpty() ? QString::fromLatin1(RuleMenuText::kNoValue) : value);
  highlighted = true;
  view->RedrawPart(*this);
  // The parts' coordinates are the view's less its one-pixel frame.
  const std::optional<RuleMenuItem> chosen = view->PopUpMenu(popup, QPoint(int(atX) + 1, int(atY) + 1));
  if (!view) return;
  highlighted = false;
  view->RedrawPart(*this);
  if (!chosen) return;
  const bool plain = variation & PlainNames;
  const QString chosenValue = plain ? chosen->text : QString::number(chosen->tag);
  const bool differs = plain ? chosenValue.compare(value, Qt::CaseInsensitive) != 0 : chosenValue != value;
  if (differs) view->ChangeData(phrase, phraseIndex, chosenValue, true);
}

void VSRulePart::MouseDrag(qint64 px, qint64 py) {
  const bool inside = Contains(px, py);
  if (inside == highlighted) return;
  highlighted = inside;
  mParentView->RedrawPart(*this);
}

void VSRulePart::MouseUp(qint64, qint64) { Release(); }

void VSRulePart::Release() {
  const Part self = shared_from_this();
  const QPointer<VSRuleView> view(mParentView);
  if (highlighted) {
    if (type == RowButton) {
      view->PressRowButton(value, variation, index);
    } else if (type == ScriptButton) {
      if (mAltKeyWasPressed) {
        if (TestScript) TestScript(value);
      } else {
        view->OpenScriptEditor(self);
      }
    }
  }
  highlighted = false;
  if (!view) return;
  view->RedrawPart(*this);
  view->setTrackPart(nullptr);
}

void VSRulePart::Activate() {
  switch (type) {
    case Menu:
      OpenMenu(x, y + height);
      break;
    case RowButton:
    case ScriptButton:
      highlighted = true;
      mAltKeyWasPressed = false;
      mParentView->mMenuAt = QPoint(int(x) + 1, int(y + height) + 1);
      Release();
      break;
    default:
      break;
  }
}

bool VSRulePart::TestHover(qint64 px, qint64 py, bool force) {
  if (type != RowButton) return false;
  const bool inBand = py >= y && py <= y + height;
  const bool shown = inBand || force;
  if (shown != visible) {
    visible = shown;
    mParentView->RedrawPart(*this);
  }
  const bool hover = inBand && px >= x && px <= x + width;
  if (hover != mHover) {
    mHover = hover;
    mParentView->RedrawPart(*this);
  }
  return inBand;
}

void VSRulePart::KeyDown(const QString& key) {
  if (key.isEmpty()) return;
  const QChar first = key.front();
  if (first == QChar(13) || first == QChar(3)) {
    mParentView->setFocusPart(nullptr);
    return;
  }
  if (IsIgnoredKey(first)) return;
  QString edited;
  if (selectAllText) {
    edited = first == QChar(8) ? QString() : key;
  } else if (first == QChar(8)) {
    edited = value.left(value.size() - 1);
  } else {
    edited = value + key;
  }
  Edit(edited);
}

void VSRulePart::Paste(const QString& pasted) { Edit(selectAllText ? pasted : value + pasted); }

void VSRulePart::Edit(const QString& edited) {
  const bool wasSelectingAll = selectAllText;
  selectAllText = false;
  if (edited == value) {
    if (wasSelectingAll) mParentView->RedrawPart(*this);
    return;
  }
  const QString before = value;
  value = edited;
  if (!mParentView->ChangeData(phrase, phraseIndex, edited, false)) {
    value = before;
    selectAllText = wasSelectingAll;
  }
}
