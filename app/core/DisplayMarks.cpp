#include "app/core/DisplayMarks.h"

#include "app/core/DisplayMarksLayout.h"
#include "shared/archive/Archive.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zy {
namespace {

void Put(Archive& ar, std::int16_t value) {
    ar.WriteInt16(value);
}
void Put(Archive& ar, std::int32_t value) {
    ar.WriteInt32(value);
}
void Put(Archive& ar, float value) {
    ar.WriteFloat(value);
}
void Put(Archive& ar, const std::u16string& text) {
    ar.WriteString(text);
}
void Put(Archive& ar, const std::string& text) {
    ar.WriteString8(text);
}

void Take(Archive& ar, std::int16_t& value) {
    value = ar.ReadInt16();
}
void Take(Archive& ar, std::int32_t& value) {
    value = ar.ReadInt32();
}
void Take(Archive& ar, float& value) {
    value = ar.ReadFloat();
}
void Take(Archive& ar, std::u16string& text) {
    text = ar.ReadString();
}
void Take(Archive& ar, std::string& text) {
    text = ar.ReadString8();
}

// The count to store with a list: the record's own count, but never more than the list holds.
template <typename T> std::int16_t StoredCount(std::int16_t count, const std::vector<T>& list) {
    return count > static_cast<long long>(list.size()) ? static_cast<std::int16_t>(list.size()) : count;
}

// Stores every field, the gated ones included.
class Writer {
public:
    explicit Writer(Archive& ar) : m_ar(ar) {}

    template <typename O, typename M> void Field(O& owner, M member, std::string_view, std::int32_t = 0) {
        Put(m_ar, owner.*member);
    }

    template <typename O, typename M>
    void Array(O& owner, M member, std::string_view, int, std::int32_t = 0) {
        for (const auto& element : owner.*member) {
            Put(m_ar, element);
        }
    }

    template <typename O, typename C, typename L> void Words(O& owner, C count, L list, std::string_view) {
        Records(owner, count, list, {}, {}, [](Writer& w, std::int16_t word) { Put(w.m_ar, word); });
    }

    template <typename O, typename C, typename L, typename Walk>
    void Records(O& owner, C count, L list, std::string_view, std::string_view, Walk walk) {
        const auto& elements = owner.*list;
        const std::int16_t stored = StoredCount(owner.*count, elements);
        m_ar.WriteInt16(stored);
        for (std::int16_t i = 0; i < stored; ++i) {
            walk(*this, elements[static_cast<std::size_t>(i)]);
        }
    }

    template <typename Walk> void Section(std::string_view, Walk walk) { walk(*this); }

private:
    Archive& m_ar;
};

// Reads the fields the body version stores; the others take the defaults of their owner's type.
class Reader {
public:
    Reader(Archive& ar, std::int32_t bodyVersion) : m_ar(ar), m_bodyVersion(bodyVersion) {}

    template <typename O, typename M>
    void Field(O& owner, M member, std::string_view, std::int32_t since = 0) {
        if (Stored(since)) {
            Take(m_ar, owner.*member);
        } else {
            owner.*member = O{}.*member;
        }
    }

    template <typename O, typename M>
    void Array(O& owner, M member, std::string_view, int, std::int32_t since = 0) {
        if (Stored(since)) {
            for (auto& element : owner.*member) {
                Take(m_ar, element);
            }
        } else {
            owner.*member = O{}.*member;
        }
    }

    template <typename O, typename C, typename L> void Words(O& owner, C count, L list, std::string_view) {
        Records(owner, count, list, {}, {}, [](Reader& r, std::int16_t& word) { Take(r.m_ar, word); });
    }

    // Elements are appended as they are read; memory grows only with the bytes consumed.
    template <typename O, typename C, typename L, typename Walk>
    void Records(O& owner, C count, L list, std::string_view, std::string_view, Walk walk) {
        owner.*count = m_ar.ReadInt16();
        for (std::int16_t i = 0; i < owner.*count; ++i) {
            typename std::remove_reference_t<decltype(owner.*list)>::value_type element{};
            walk(*this, element);
            (owner.*list).push_back(element);
        }
    }

    template <typename Walk> void Section(std::string_view, Walk walk) { walk(*this); }

private:
    bool Stored(std::int32_t since) const { return since == 0 || m_bodyVersion >= since; }

    Archive& m_ar;
    std::int32_t m_bodyVersion;
};

} // namespace

void WriteDisplayMarks(Archive& ar, const DisplayMarks& marks) {
    Writer writer(ar);
    VisitDisplayMarks(writer, marks);
}

void ReadDisplayMarks(Archive& ar, DisplayMarks& marks, std::int32_t bodyVersion) {
    Reader reader(ar, bodyVersion);
    VisitDisplayMarks(reader, marks);
}

void ClearDisplayMarksLists(DisplayMarks& m) {
    m.itemList.clear();
    m.itemLists.chosenValues.clear();
    m.itemLists.chosenStatistics.clear();
    m.marks.clear();
    m.lines.clear();
    for (DisplayMarks::Texts* texts : {&m.blockA.texts, &m.blockB.texts, &m.blockC.texts, &m.blockD.texts}) {
        for (std::string& text : *texts) {
            text.clear();
        }
    }
}

void ResetDisplayMarks(DisplayMarks& m) {
    DisplayMarks reset;
    reset.dataSetText = std::move(m.dataSetText);
    reset.itemLists.preferenceWord2 = m.itemLists.preferenceWord2;
    m = std::move(reset);
}

} // namespace zy
