#include "jettables.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace fixture {

std::optional<std::vector<JsonTable>> parseTables(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject() || !doc.object().value("tables").isArray()) {
        return std::nullopt;
    }
    std::vector<JsonTable> out;
    for (const QJsonValue& t : doc.object().value("tables").toArray()) {
        const QJsonObject o = t.toObject();
        JsonTable table;
        table.name = o.value("name").toString();
        for (const QJsonValue& c : o.value("columns").toArray()) {
            table.columns << c.toObject().value("name").toString();
            table.types << c.toObject().value("type").toString().toLower();
        }
        for (const QJsonValue& r : o.value("rows").toArray()) {
            table.rows.push_back(r.toArray());
        }
        table.mdbReader = o.value("mdbReader").toString(table.mdbReader);
        table.orphanRows = o.value("orphanRows").toInt();
        for (const QJsonValue& r : o.value("mdbReaderDiffers").toArray()) {
            table.mdbReaderDiffers.push_back(r.toInt());
        }
        table.damaged = o.value("damaged").toString();
        for (const QJsonValue& u : o.value("unread").toArray()) {
            std::vector<long long> rows;
            for (const QJsonValue& r : u.toObject().value("rows").toArray()) {
                rows.push_back(r.toInteger());
            }
            table.unread.emplace_back(u.toObject().value("column").toString(), std::move(rows));
        }
        table.error = o.value("error").toString();
        out.push_back(std::move(table));
    }
    return out;
}

QString cellMismatch(const tk::refdata::Cell& shown, const QJsonValue& value, const QString& type) {
    const QString text = shown.value_or(QStringLiteral("(NULL)"));
    const auto differ = [&](const QString& expected) {
        return QStringLiteral("shows %1, not %2").arg(text, expected);
    };
    if (type == "ole" || type == "binary" || type == "unknown") {
        return shown ? differ("nothing") : QString();
    }
    if (type == "boolean") {
        const QString expected = value.toBool() ? "True" : "False";
        return text == expected ? QString() : differ(expected);
    }
    if (value.isNull()) {
        return shown ? differ("NULL") : QString();
    }
    if (!shown) {
        return differ(value.toVariant().toString());
    }
    if (type == "text" || type == "memo" || type == "datetime") {
        return *shown == value.toString() ? QString() : differ(value.toString());
    }
    if (type == "repid") {
        // mdb-reader gives the digits in lower case without braces.
        QString expected = value.toString();
        if (!expected.startsWith('{')) {
            expected = '{' + expected.toUpper() + '}';
        }
        return *shown == expected ? QString() : differ(expected);
    }
    if (type == "numeric") {
        // Exactly, without the trailing zeros of the scale that mdb-reader writes.
        QString expected = value.toString();
        if (expected.contains('.')) {
            while (expected.endsWith('0')) {
                expected.chop(1);
            }
            if (expected.endsWith('.')) {
                expected.chop(1);
            }
        }
        if (expected == "-0") {
            expected = "0";
        }
        return *shown == expected ? QString() : differ(expected);
    }
    if (type == "long" || type == "integer" || type == "byte") {
        const QString expected = QString::number(value.toInteger());
        return *shown == expected ? QString() : differ(expected);
    }
    // Double, Single, Currency: by value (mdb-reader gives a Currency as text).
    const double expected = value.isString() ? value.toString().toDouble() : value.toDouble();
    bool ok = false;
    const double got = shown->toDouble(&ok);
    const double tolerance =
        (type == "single" || type == "float" ? 1e-6 : 1e-12) * std::max(1.0, std::abs(expected));
    return ok && std::abs(got - expected) <= tolerance ? QString()
                                                       : differ(QString::number(expected, 'g', 17));
}

namespace {

QString rowMismatch(const tk::refdata::Row& shown, const QJsonArray& row, const JsonTable& table) {
    if (shown.size() != std::size_t(row.size()) || row.size() != table.types.size()) {
        return QStringLiteral("has %1 cells, not %2").arg(shown.size()).arg(row.size());
    }
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (const QString m = cellMismatch(shown[std::size_t(c)], row[c], table.types[c]);
            !m.isEmpty()) {
            return QStringLiteral("column \"%1\" %2").arg(table.columns[c], m);
        }
    }
    return {};
}

} // namespace

QString rowsMismatch(const tk::refdata::RecordSet& shown, const JsonTable& table) {
    if (shown.columns != table.columns) {
        return QStringLiteral("columns %1, not %2")
            .arg(shown.columns.join(','), table.columns.join(','));
    }
    if (std::size_t(shown.rowCount()) != table.rows.size()) {
        return QStringLiteral("%1 rows, not %2")
            .arg(std::size_t(shown.rowCount()))
            .arg(table.rows.size());
    }
    for (std::size_t r = 0; r < std::size_t(shown.rowCount()); ++r) {
        if (const QString m = rowMismatch(shown.row(int(r)), table.rows[r], table); !m.isEmpty()) {
            return QStringLiteral("row %1: %2").arg(r + 1).arg(m);
        }
    }
    return {};
}

QString rowsMismatchAnyOrder(const tk::refdata::RecordSet& shown, const JsonTable& table,
                             int extra) {
    if (shown.columns != table.columns) {
        return QStringLiteral("columns %1, not %2")
            .arg(shown.columns.join(','), table.columns.join(','));
    }
    if (std::size_t(shown.rowCount()) + std::size_t(extra) != table.rows.size()) {
        return QStringLiteral("%1 rows and %2 more, not %3")
            .arg(std::size_t(shown.rowCount()))
            .arg(extra)
            .arg(table.rows.size());
    }
    std::vector<bool> used(table.rows.size());
    for (std::size_t r = 0; r < std::size_t(shown.rowCount()); ++r) {
        bool found = false;
        for (std::size_t k = 0; k < table.rows.size() && !found; ++k) {
            if (!used[k] && rowMismatch(shown.row(int(r)), table.rows[k], table).isEmpty()) {
                used[k] = found = true;
            }
        }
        if (!found) {
            return QStringLiteral("row %1 is not among the other reader's rows").arg(r + 1);
        }
    }
    return {};
}

} // namespace fixture
