#pragma once

#include "json_text.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace velira {

// What a decoder reads of a JSON value, so that the answer's reader keeps
// that and drops the rest while it parses (`decodePayload`):
// - whole: the value as it is, everything inside it included;
// - an object: only its listed members, each in its own shape; a member of
//   the wrong kind is kept empty (an object's members or a list's entries
//   dropped), so its decoder still sees the wrong kind and refuses it;
// - a list: its entries in the entry's shape; an entry of the wrong kind is
//   dropped, as the decoders skip such entries.
class JsonShape
{
public:
    enum class Kind { Whole, Object, List };

    using Members = std::vector<std::pair<std::string_view, const JsonShape *>>;

    static const JsonShape &whole();
    static JsonShape object(Members members);
    static JsonShape list(const JsonShape &entry);

    Kind kind() const { return m_kind; }
    // The shape a member is kept in, or nullptr when nobody reads it.
    const JsonShape *member(std::string_view key) const;
    const JsonShape &entry() const { return *m_entry; }

private:
    Kind m_kind = Kind::Whole;
    Members m_members;
    const JsonShape *m_entry = nullptr;
};

// The keys a record's decoder reads, written once: the decoder names each
// key through `operator[]`, which does not compile for a key missing here,
// so the shape the answer is parsed in can't fall behind the decoder.
template<std::size_t N>
class JsonKeys
{
public:
    template<typename... Names>
    consteval explicit JsonKeys(const Names &...names)
        : m_names{std::string_view(names)...}
    {
    }

    consteval const char *operator[](std::string_view name) const
    {
        for (const std::string_view known : m_names) {
            if (known == name)
                return known.data();
        }
        throw "not a key of this record";
    }

    // An object of these keys, each kept whole.
    JsonShape shape() const
    {
        JsonShape::Members members;
        for (const std::string_view name : m_names)
            members.emplace_back(name, &JsonShape::whole());
        return JsonShape::object(std::move(members));
    }

private:
    std::array<std::string_view, N> m_names;
};

template<typename... Names>
JsonKeys(const Names &...) -> JsonKeys<sizeof...(Names)>;

// JSON text read in a shape: what the shape keeps, or why it could not be.
struct ShapedJson
{
    enum class Outcome { Read, NotJson, TooManyEntries };
    Outcome outcome = Outcome::Read;
    Json value;
};

// Parses [begin, end) keeping only what `shape` reads, without recursion
// (any depth of nesting costs heap, not stack). A list of the shape that
// would keep more than `entryLimit` entries stops the reading.
ShapedJson readJson(const char *begin, const char *end, const JsonShape &shape, std::size_t entryLimit);

} // namespace velira
