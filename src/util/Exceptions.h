#pragma once

// The error kinds of the shared collections and the copier. They report programming errors
// (a missing key, a null argument, a type that cannot be stored) and are not meant to be caught
// in normal play; authored content is checked by the content loader instead.

#include <stdexcept>
#include <string>
#include <utility>

namespace Korvo3D {

// An operation that is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An operation that the object does not offer at all.
class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A bad argument; ParamName() names it when known.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : std::invalid_argument(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
          paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// An argument that must not be empty (null) was.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

// An argument outside the range the operation accepts.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException(std::string paramName, const std::string& message)
        : ArgumentException(message, std::move(paramName)) {}
};

// A lookup of a key that the map does not hold.
class KeyNotFoundException : public std::out_of_range {
public:
    KeyNotFoundException() : std::out_of_range("The given key was not present in the dictionary.") {}
    // A message that names the key ("X is not an input variable.").
    explicit KeyNotFoundException(const std::string& message) : std::out_of_range(message) {}
};

// The copier's serialisation mode met a value it cannot serialise.
class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Korvo3D
