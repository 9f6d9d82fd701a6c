#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace plotwright::core {

// The value an argument error rejected: a number, or a text such as a unit symbol.
using InvalidValue = std::variant<double, long long, std::string>;

// Bad input to a calculator, a preset or a document field; the message is shown to the user.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message,
                           std::optional<std::string> name = std::nullopt,
                           std::optional<InvalidValue> invalidValue = std::nullopt)
        : std::invalid_argument(message),
          name_(std::move(name)),
          invalidValue_(std::move(invalidValue)) {}

    std::string message() const { return what(); }
    const std::optional<std::string>& name() const { return name_; }
    const std::optional<InvalidValue>& invalidValue() const { return invalidValue_; }

private:
    std::optional<std::string> name_;
    std::optional<InvalidValue> invalidValue_;
};

// A malformed keypad expression or an unreadable document.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// A whole number outside its inclusive range, such as a decimals count.
class RangeError : public std::out_of_range {
public:
    RangeError(std::string name, long long minimum, long long maximum, long long value)
        : std::out_of_range("Invalid value for " + name + ": " + std::to_string(value) +
                            " is not in the range " + std::to_string(minimum) + " to " +
                            std::to_string(maximum)),
          name_(std::move(name)),
          minimum_(minimum),
          maximum_(maximum),
          value_(value) {}

    std::string message() const { return what(); }
    const std::string& name() const { return name_; }
    long long minimum() const { return minimum_; }
    long long maximum() const { return maximum_; }
    long long value() const { return value_; }

private:
    std::string name_;
    long long minimum_;
    long long maximum_;
    long long value_;
};

// An operation used where it cannot work, such as a screen outside its data scope.
class StateError : public std::logic_error {
public:
    explicit StateError(const std::string& message) : std::logic_error(message) {}
    std::string message() const { return what(); }
};

// A JSON value of the wrong type.
class TypeMismatch : public std::runtime_error {
public:
    explicit TypeMismatch(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

}  // namespace plotwright::core
