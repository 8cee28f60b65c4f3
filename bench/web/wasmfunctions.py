"""Each function's size in two WebAssembly modules built with names (--profiling-funcs), for
bench/web/cardsize.sh: the functions only the first has or that grew, largest first, and the
data segments' sizes."""
import sys


def uleb(b, i):
    value = shift = 0
    while True:
        byte = b[i]
        i += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, i


def sizes(path):
    b = open(path, "rb").read()
    i = 8
    imported = 0
    bodies = []
    names = {}
    data = 0
    while i < len(b):
        sid = b[i]
        size, i = uleb(b, i + 1)
        end = i + size
        if sid == 2:  # imports: functions among them come first in the index space
            count, j = uleb(b, i)
            for _ in range(count):
                for _ in range(2):
                    n, j = uleb(b, j)
                    j += n
                kind = b[j]
                j += 1
                if kind == 0:
                    imported += 1
                    _, j = uleb(b, j)
                elif kind == 1:
                    j += 1
                    flags, j = uleb(b, j)
                    _, j = uleb(b, j)
                    if flags & 1:
                        _, j = uleb(b, j)
                elif kind == 2:
                    flags, j = uleb(b, j)
                    _, j = uleb(b, j)
                    if flags & 1:
                        _, j = uleb(b, j)
                else:
                    j += 2
        elif sid == 10:
            count, j = uleb(b, i)
            for _ in range(count):
                n, j = uleb(b, j)
                bodies.append(n)
                j += n
        elif sid == 11:
            data = size
        elif sid == 0:
            n, j = uleb(b, i)
            if b[j:j + n] == b"name":
                j += n
                while j < end:
                    sub, j = uleb(b, j)
                    subsize, j = uleb(b, j)
                    if sub == 1:
                        count, k = uleb(b, j)
                        for _ in range(count):
                            index, k = uleb(b, k)
                            n, k = uleb(b, k)
                            names[index] = b[k:k + n].decode("utf-8", "replace")
                            k += n
                    j += subsize
        i = end
    functions = {}
    for f, n in enumerate(bodies):
        name = names.get(imported + f, f"function {imported + f}")
        functions[name] = functions.get(name, 0) + n
    return functions, data


with_card, data_with = sizes(sys.argv[1])
without, data_without = sizes(sys.argv[2])
rows = []
for name, n in with_card.items():
    grown = n - without.get(name, 0)
    if grown:
        rows.append((grown, n, name in without, name))
gone = sum(n for name, n in without.items() if name not in with_card)
rows.sort(reverse=True)
print(f"code: {sum(with_card.values())} B with the card, {sum(without.values())} B without")
print(f"data section: {data_with} B with, {data_without} B without: {data_with - data_without} B")
print("functions that the card adds or grows (bytes of code, name):")
for grown, n, had, name in rows:
    print(f"{grown:7d}  {name}" + ("" if not had else f"  (grown to {n})"))
if gone:
    print(f"{-gone:7d}  functions only the module without the card has")
