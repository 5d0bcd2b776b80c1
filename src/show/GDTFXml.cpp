#include "GDTFXml.h"

#include <QXmlStreamReader>

namespace GDTFHelpers {

std::shared_ptr<const XmlElement> XmlElement::Parse(const QByteArray& text, QString* error) {
  QXmlStreamReader reader(text);
  std::shared_ptr<XmlElement> root;
  XmlElement* current = nullptr;
  int depth = 0;
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return std::shared_ptr<const XmlElement>();
  };
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    // A fixture description never needs a DTD, and the entities one declares could expand a small
    // file into gigabytes: refused before any of them is expanded.
    if (token == QXmlStreamReader::DTD) return fail(QStringLiteral("a document type declaration"));
    if (token == QXmlStreamReader::StartElement) {
      if (++depth > kMaxDepth) return fail(QStringLiteral("elements nested too deeply"));
      auto element = std::make_unique<XmlElement>();
      element->mName = reader.name().toString();
      for (const QXmlStreamAttribute& a : reader.attributes())
        element->mAttributes.append({a.qualifiedName().toString(), a.value().toString()});
      XmlElement* raw = element.get();
      if (current) {
        element->mParent = current;
        current->mChildren.push_back(std::move(element));
      } else {
        root.reset(element.release());
      }
      current = raw;
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
      current = current ? current->mParent : nullptr;
    }
  }
  if (reader.hasError()) return fail(reader.errorString());
  if (!root) return fail(QStringLiteral("no root element"));
  return root;
}

QString XmlElement::Attribute(QStringView attributeName) const {
  for (const auto& [key, value] : mAttributes)
    if (key == attributeName) return value;
  return QString();
}

QList<const XmlElement*> XmlElement::Children(QStringView childName) const {
  QList<const XmlElement*> found;
  for (const auto& child : mChildren)
    if (child->mName == childName) found.append(child.get());
  return found;
}

QList<const XmlElement*> XmlElement::Path(QStringView path) const {
  QList<const XmlElement*> level{this};
  for (QStringView step : path.split(u'/')) {
    QList<const XmlElement*> next;
    for (const XmlElement* element : level) next += element->Children(step);
    level = next;
  }
  return level;
}

QList<const XmlElement*> XmlElement::DocumentElements(QStringView elementName) const {
  const XmlElement* root = this;
  while (root->mParent) root = root->mParent;
  // Depth-first in document order without recursion.
  QList<const XmlElement*> found;
  std::vector<const XmlElement*> stack{root};
  while (!stack.empty()) {
    const XmlElement* element = stack.back();
    stack.pop_back();
    if (element->mName == elementName) found.append(element);
    for (auto it = element->mChildren.rbegin(); it != element->mChildren.rend(); ++it) stack.push_back(it->get());
  }
  return found;
}

}  // namespace GDTFHelpers
