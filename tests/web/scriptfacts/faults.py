# What the generator must not carry, each line marked where it must be found.
FRAME = ("LabelTolvane", "SSTab1")  # fault: an objectName list
banner = controls["LabelTolvane"]  # one name, read from the .ui file: allowed
hidden = "" if index == 0 else " hidden"  # the first page: allowed
skip = tab_index != 5  # fault: a page rule by index
page = "PageScrewData_mm"  # fault: a page named
text = """Tolvane on the Web"""  # fault: a caption
help = "what the web link opens"  # no caption: allowed
