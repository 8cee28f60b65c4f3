// Prints every user table of a Jet file as mdb-reader reads it, as JSON:
// {format, codePage, tables: [{name, columns: [{name, type}], rows: [[cell, ...], ...]}]}, a table
// it cannot read as {name, error}. mdb-reader decodes all Access 97 text as Windows-1252; text of
// a file whose header names another code page is decoded again from the same bytes. Dates are
// written as the program writes them: ISO 8601, the time only when there is one.
process.env.TZ = "UTC";
import fs from "node:fs";
import MDBReader from "mdb-reader";

const file = fs.readFileSync(process.argv[2]);

function rc4(key, data) {
    const s = Array.from({ length: 256 }, (_, i) => i);
    for (let i = 0, j = 0; i < 256; i++) {
        j = (j + s[i] + key[i % key.length]) & 0xff;
        [s[i], s[j]] = [s[j], s[i]];
    }
    const out = Buffer.alloc(data.length);
    for (let n = 0, i = 0, j = 0; n < data.length; n++) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        [s[i], s[j]] = [s[j], s[i]];
        out[n] = data[n] ^ s[(s[i] + s[j]) & 0xff];
    }
    return out;
}

const jet3 = file[0x14] === 0;
const header = rc4([0xc7, 0xda, 0x39, 0x6b], file.subarray(0x18, 0x18 + (jet3 ? 126 : 128)));
const codePage = header.readUInt16LE(0x3c - 0x18);

// Windows-1252 as mdb-reader applies it, backwards: text to the bytes it came from.
const cp1252 = new TextDecoder("windows-1252");
const byteOf = new Map();
for (let b = 0; b < 256; b++) {
    byteOf.set(cp1252.decode(Uint8Array.of(b)), b);
}
const recode =
    jet3 && codePage !== 0 && codePage !== 1252
        ? (text) => new TextDecoder(`windows-${codePage}`).decode(Uint8Array.from([...text], (ch) => byteOf.get(ch)))
        : (text) => text;

function cell(value) {
    if (value === null || value === undefined) return null;
    if (typeof value === "string") return recode(value);
    if (typeof value === "bigint") return value.toString();
    if (value instanceof Date) {
        return value
            .toISOString()
            .replace(/\.?0*Z$/, "")
            .replace(/T00:00:00$/, "");
    }
    if (Buffer.isBuffer(value)) return "(binary)";
    return value;
}

const reader = new MDBReader(file);
const tables = reader.getTableNames().map((name) => {
    try {
        const table = reader.getTable(name);
        const columns = table.getColumns();
        const rows = table.getData().map((row) => columns.map((c) => cell(row[c.name])));
        return {
            name: recode(name),
            columns: columns.map((c) => ({ name: recode(c.name), type: c.type })),
            rows,
        };
    } catch (error) {
        return { name: recode(name), error: String(error) };
    }
});
process.stdout.write(JSON.stringify({ format: jet3 ? "Jet 3" : "Jet 4", codePage, tables }));
