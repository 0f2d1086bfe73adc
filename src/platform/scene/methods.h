/*
 * Makes member functions callable by name with a JSON list of arguments. MethodTable::Add wraps a
 * member function in a uniform Call; running it checks the list, converts each item to its
 * parameter's type through ArgFromJson, calls the function and turns the return value into JSON.
 * Arguments that do not fit and a failed MethodStatus both surface as MethodError, so one catch
 * covers them. Other exceptions thrown by the operation pass through to the caller.
 */
#pragma once
// Operations that content (click lists, animation events) and the harness may call on a
// component, by the game's names. A class lists them once:
//   static void Methods(MethodTable& m) { Base::Methods(m); m.Add("Play", &Coin::Play); }
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw {

class Component;

// Thrown when a call cannot be made or did not do what was asked.
struct MethodError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Thrown when a call's arguments do not fit the operation.
struct MethodArgError : MethodError {
    using MethodError::MethodError;
};

// What an operation returns when it can fail: nothing to say, or why it did nothing. The
// caller (a click list, an animation event, the harness) reports the reason.
class MethodStatus {
public:
    MethodStatus() = default;
    static MethodStatus Failed(std::string reason) {
        MethodStatus s;
        // An empty reason means success, so Failed("") has to be given some text or ok() would
        // return true for it.
        s.reason_ = reason.empty() ? "failed" : std::move(reason);
        return s;
    }
    bool ok() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

namespace detail {
// Compared before any cast, so 2^64-1 is not taken for -1.
template <class D>
bool FitsInteger(const nlohmann::json& v) {
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<D>::max());
    // For an int parameter, 18446744073709551615 is compared as unsigned with 2147483647 and
    // refused; a cast to long long first would have made it -1.
    if (v.is_number_unsigned()) return v.get<unsigned long long>() <= kMax;
    const long long x = v.get<long long>();
    // For unsigned targets the sign is tested before the cast, since -1 would turn into a huge
    // value. For signed targets kMax came from a signed maximum, so casting it back loses nothing.
    if constexpr (std::is_unsigned_v<D>)
        return x >= 0 && static_cast<unsigned long long>(x) <= kMax;
    else
        return x >= static_cast<long long>(std::numeric_limits<D>::min()) && x <= static_cast<long long>(kMax);
}

template <class A>
std::decay_t<A> ArgFromJson(const nlohmann::json& args, size_t i, std::string_view method) {
    using D = std::decay_t<A>;
    // Too few arguments are caught here, too many in MethodTable::Invoke. Messages count from 1,
    // so i = 0 reads as "argument 1".
    if (i >= args.size())
        throw MethodArgError(std::string(method) + ": missing argument " + std::to_string(i + 1));
    const auto& v = args[i];
    auto fail = [&](const char* want) {
        return MethodArgError(std::string(method) + ": argument " + std::to_string(i + 1) + " should be " + want +
                              ", got " + v.dump());
    };
    // bool has to come before the integer branch, because is_integral_v is true for it as well and
    // 1 would then pass for true.
    if constexpr (std::is_same_v<D, bool>) {
        if (!v.is_boolean()) throw fail("true or false");
        return v.get<bool>();
    } else if constexpr (std::is_integral_v<D>) {
        // This tests how the number is stored, not its value: 2 passes, 2.0 is refused.
        if (!v.is_number_integer()) throw fail("an integer");
        if (!FitsInteger<D>(v))
            throw fail(("an integer from " + std::to_string(std::numeric_limits<D>::min()) + " to " +
                        std::to_string(std::numeric_limits<D>::max())).c_str());
        return v.is_number_unsigned() ? static_cast<D>(v.get<unsigned long long>()) : static_cast<D>(v.get<long long>());
    } else if constexpr (std::is_enum_v<D>) {
        if (!v.is_number_integer()) throw fail("an integer");
        return static_cast<D>(v.get<long long>());
    } else if constexpr (std::is_floating_point_v<D>) {
        if (!v.is_number()) throw fail("a number");
        const double d = v.get<double>();
        // The comparison is negated so that NaN fails too, as any comparison with NaN is false.
        // For a float parameter 1e39 is refused, being above the maximum of about 3.4e38.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<D>::max())))
            throw fail(std::is_same_v<D, float> ? "a number within the range of a float" : "a finite number");
        return static_cast<D>(d);
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (!v.is_string()) throw fail("a text");
        return v.get<std::string>();
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        if (!v.is_string()) throw fail("a text");
        return v.get_ref<const std::string&>();  // the call's arguments outlive the call
    } else {
        // The condition depends on D, so it fires only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(D) == 0, "unsupported operation argument type");
    }
}

template <class R>
nlohmann::json ResultToJson(R&& r) {
    using D = std::decay_t<R>;
    // Enums go out as plain numbers, the same form ArgFromJson takes them in.
    if constexpr (std::is_enum_v<D>)
        return static_cast<long long>(r);
    else
        return nlohmann::json(std::forward<R>(r));
}
}  // namespace detail

class MethodTable {
public:
    using Call = std::function<nlohmann::json(Component&, const nlohmann::json& args)>;
    struct Entry {
        std::string name;
        size_t arity = 0;
        Call call;
    };

    template <class T, class R, class... A>
    void Add(std::string name, R (T::*fn)(A...)) {
        // The name is copied into the closure for error messages, because the original is moved
        // into the entry below. The cast to T is unchecked: c must really be a T, which holds when
        // the table is taken from the component's own type, as InvokeMethod does.
        Call call = [fn, n = name](Component& c, const nlohmann::json& args) {
            return Invoke<T, R, A...>(static_cast<T&>(c), fn, args, n, std::index_sequence_for<A...>{});
        };
        Put(std::move(name), sizeof...(A), std::move(call));
    }
    template <class T, class R, class... A>
    void Add(std::string name, R (T::*fn)(A...) const) {
        Call call = [fn, n = name](Component& c, const nlohmann::json& args) {
            return Invoke<const T, R, A...>(static_cast<const T&>(c), fn, args, n, std::index_sequence_for<A...>{});
        };
        Put(std::move(name), sizeof...(A), std::move(call));
    }

    // The pointer is good only until the table next changes, since adding an entry can move the
    // others. Null when the name is not registered.
    const Entry* Find(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void Put(std::string name, size_t arity, Call call) {
        // A repeated name is overwritten in place. If the base class adds "Play" and the subclass
        // adds it again, one "Play" remains, at the base's position; this relies on Base::Methods
        // being called before the class's own Add.
        for (auto& e : entries_)
            if (e.name == name) { e = {std::move(name), arity, std::move(call)}; return; }  // subclass wins
        entries_.push_back({std::move(name), arity, std::move(call)});
    }

    template <class T, class R, class... A, class F, size_t... I>
    static nlohmann::json Invoke(T& obj, F fn, const nlohmann::json& args, const std::string& name,
                                 std::index_sequence<I...>) {
        // Null counts as an empty list, but a lone value does not count as a list of one: 5 has to
        // be written [5].
        if (!args.is_array() && !args.is_null()) throw MethodArgError(name + ": args must be a list");
        const nlohmann::json& list = args.is_null() ? Empty() : args;
        if (list.size() > sizeof...(A))
            throw MethodArgError(name + ": takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                                 std::to_string(list.size()));
        if constexpr (std::is_void_v<R>) {
            (obj.*fn)(detail::ArgFromJson<A>(list, I, name)...);
            return nullptr;
        } else if constexpr (std::is_same_v<std::decay_t<R>, MethodStatus>) {
            MethodStatus status = (obj.*fn)(detail::ArgFromJson<A>(list, I, name)...);
            if (!status.ok()) throw MethodError(name + ": " + status.reason());
            return nullptr;
        } else {
            return detail::ResultToJson((obj.*fn)(detail::ArgFromJson<A>(list, I, name)...));
        }
    }
    // Returned by reference from a static, so Invoke can choose between it and args without
    // copying either.
    static const nlohmann::json& Empty() {
        static const nlohmann::json e = nlohmann::json::array();
        return e;
    }

    std::vector<Entry> entries_;
};

}  // namespace tw
