#pragma once
// The texts of the user functions editor that follow from a function's fields alone: the naming
// rule, the generated header and footer lines, the call text inserted from the picker, the name
// proposed for a copy, the example functions and the notices that tell the controller of a
// stored or removed function.
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace FunctionTexts {

// Naming rule. Names (and return descriptions) are typed from letters, digits and "_";
// parameter lists also from space, comma, point, equals sign and hyphen.
bool IsNameCharacter(QChar c);
bool IsParameterCharacter(QChar c);
// A name: not empty, letters, digits and "_" only, not beginning with a digit.
bool IsValidName(const QString& name);
// A parameter list: the parameter characters only (empty is valid).
bool IsValidParameters(const QString& parameters);

// Whether a class or handler name read from a plugin can be part of a file name in "handlers/":
// not empty, not beginning with ".", without "/", "\\" or control characters, so that it can
// never lead out of the folder, and short enough for a file's name with ".code" after it.
bool IsSafeFileNamePart(const QString& part);

// "className.name", or the name alone without a class.
QString FullName(const QString& className, const QString& name);

struct Frame {
  QString header;
  QString footer;
};
// The lines around the code: Talvic "[full(params)] = " and " → returns" (empty without one);
// JavaScript "full = function(params) {" and "}" (+ " → returns").
Frame CodeFrame(qint64 language, const QString& className, const QString& name, const QString& parameters,
                const QString& returns);

// The call of a picked function: every run of letters, digits, "_" and "-" in its "params"
// becomes "__run__"; Talvic "[owner.name(params);]", JavaScript "owner.name(params);" ("owner."
// left out when the owner is empty, "?" for a missing name).
QString InsertedCall(qint64 language, const QString& owner, const nlohmann::ordered_json& entry);

// The name proposed for a copy of `name`: its trailing number plus one (1 when it has none),
// then on while `taken` says the proposal is taken. Untitled → Untitled2, fade09 → fade10.
QString DuplicateProposal(const QString& name, const std::function<bool(const QString&)>& taken);

// The example functions of the help text: 1 Talvic, 2 JavaScript.
struct Example {
  qint64 language = 0;
  QString code;
  QString parameters;
};
Example ExampleFunction(qint64 kind);

// The command lines that tell the controller a function or handler was stored or removed:
// "[_functionReload('name');]", "[_handlerReload('class.name');]" and the "Removed" forms.
// None when a part of the name breaks the naming rule: such a name is never put into a quoted
// command, where a quote would end the string.
std::optional<QString> ReloadNotice(bool eventMode, const QString& className, const QString& name);
std::optional<QString> RemovalNotice(bool eventMode, const QString& className, const QString& name);

}  // namespace FunctionTexts
