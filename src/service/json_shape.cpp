#include "json_shape.h"

namespace velira {

const JsonShape &JsonShape::whole()
{
    static const JsonShape shape;
    return shape;
}

JsonShape JsonShape::object(Members members)
{
    JsonShape shape;
    shape.m_kind = Kind::Object;
    shape.m_members = std::move(members);
    return shape;
}

JsonShape JsonShape::list(const JsonShape &entry)
{
    JsonShape shape;
    shape.m_kind = Kind::List;
    shape.m_entry = &entry;
    return shape;
}

const JsonShape *JsonShape::member(std::string_view key) const
{
    if (m_kind == Kind::Whole)
        return this;
    for (const auto &[name, shape] : m_members) {
        if (name == key)
            return shape;
    }
    return nullptr;
}

namespace {

// nlohmann's SAX events turned into the kept tree. Containers being read
// are a stack of levels; inside a dropped value only its depth is counted.
class ShapedReader
{
public:
    ShapedReader(const JsonShape &shape, std::size_t entryLimit)
        : m_root(shape)
        , m_entryLimit(entryLimit)
    {
    }

    Json result;
    bool tooManyEntries = false;

    bool null() { return scalar(Json::value_t::null, [] { return Json(); }); }
    bool boolean(bool value) { return scalar(Json::value_t::boolean, [&] { return Json(value); }); }
    bool number_integer(Json::number_integer_t value)
    {
        return scalar(Json::value_t::number_integer, [&] { return Json(value); });
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        return scalar(Json::value_t::number_unsigned, [&] { return Json(value); });
    }
    bool number_float(Json::number_float_t value, const std::string &)
    {
        return scalar(Json::value_t::number_float, [&] { return Json(value); });
    }
    bool string(std::string &value)
    {
        return scalar(Json::value_t::string, [&] { return Json(std::move(value)); });
    }
    // Only binary formats have these; JSON text never does.
    bool binary(Json::binary_t &) { return false; }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string &, const Json::exception &) { return false; }

    bool key(std::string &name)
    {
        if (m_dropped > 0)
            return true;
        Level &level = m_levels.back();
        level.next = level.shape->member(name);
        // The last of two equal keys wins, as in a whole parse.
        level.slot = level.next ? &(*level.container)[std::move(name)] : nullptr;
        return true;
    }

private:
    struct Level
    {
        Json *container;
        const JsonShape *shape;
        // Set by each key of an object: the shape its value is kept in and
        // where it goes; nullptr when it is dropped.
        const JsonShape *next = nullptr;
        Json *slot = nullptr;
        std::size_t entries = 0;
    };

    // Where the coming value goes and in what shape; {nullptr, nullptr}
    // drops it. `kind` is the value's own kind.
    std::pair<Json *, const JsonShape *> place(Json::value_t kind)
    {
        if (m_levels.empty())
            return {&result, &m_root};
        Level &level = m_levels.back();
        if (level.container->is_object())
            return {level.slot, level.next};
        const JsonShape *entry = level.shape->kind() == JsonShape::Kind::List ? &level.shape->entry()
                                                                                : level.shape;
        if (!fits(*entry, kind))
            return {nullptr, nullptr};
        if (level.shape->kind() == JsonShape::Kind::List && ++level.entries > m_entryLimit) {
            tooManyEntries = true;
            return {nullptr, nullptr};
        }
        level.container->push_back(Json());
        return {&level.container->back(), entry};
    }

    static bool fits(const JsonShape &shape, Json::value_t kind)
    {
        switch (shape.kind()) {
        case JsonShape::Kind::Object:
            return kind == Json::value_t::object;
        case JsonShape::Kind::List:
            return kind == Json::value_t::array;
        case JsonShape::Kind::Whole:
            break;
        }
        return true;
    }

    // A value that is not a container; `make` builds it only when kept.
    template<typename Make>
    bool scalar(Json::value_t kind, Make make)
    {
        if (m_dropped > 0)
            return true;
        const auto [slot, shape] = place(kind);
        if (tooManyEntries)
            return false;
        if (slot)
            *slot = make();
        return true;
    }

    bool open(Json::value_t kind)
    {
        if (m_dropped > 0) {
            ++m_dropped;
            return true;
        }
        const auto [slot, shape] = place(kind);
        if (tooManyEntries)
            return false;
        if (!slot) {
            m_dropped = 1;
            return true;
        }
        *slot = Json(kind);
        if (!fits(*shape, kind)) {
            // A member of the wrong kind: kept, but empty.
            m_dropped = 1;
            return true;
        }
        m_levels.push_back(Level{slot, shape});
        return true;
    }

    bool close()
    {
        if (m_dropped > 0)
            --m_dropped;
        else
            m_levels.pop_back();
        return true;
    }

    const JsonShape &m_root;
    std::size_t m_entryLimit;
    std::vector<Level> m_levels;
    std::size_t m_dropped = 0;
};

} // namespace

ShapedJson readJson(const char *begin, const char *end, const JsonShape &shape, std::size_t entryLimit)
{
    ShapedReader reader(shape, entryLimit);
    const bool read = Json::sax_parse(begin, end, &reader);
    ShapedJson parsed;
    if (reader.tooManyEntries)
        parsed.outcome = ShapedJson::Outcome::TooManyEntries;
    else if (!read)
        parsed.outcome = ShapedJson::Outcome::NotJson;
    else
        parsed.value = std::move(reader.result);
    return parsed;
}

} // namespace velira
