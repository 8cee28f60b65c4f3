# The window's description (window.json) as C++ for the program: the title, the tab rows' sizes,
# the nine tabs and
# Form_Load's steps in <out>/window/description.h, the data sources in
# <out>/window/datasources.inc. Written at configure time, again whenever window.json changes.

function(kestrix_window_description json out)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
    file(READ ${json} doc)

    # A JSON string as a C++ string literal.
    function(quoted var text)
        string(REPLACE "\\" "\\\\" text "${text}")
        string(REPLACE "\"" "\\\"" text "${text}")
        set(${var} "\"${text}\"" PARENT_SCOPE)
    endfunction()

    string(JSON title GET "${doc}" title)
    quoted(title "${title}")
    string(JSON tabsPerRow GET "${doc}" tabRows tabsPerRow)
    string(JSON rowHeight GET "${doc}" tabRows rowHeight)

    set(tabs "")
    string(JSON count LENGTH "${doc}" tabs)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON caption GET "${doc}" tabs ${i} caption)
        string(JSON page GET "${doc}" tabs ${i} page)
        quoted(caption "${caption}")
        quoted(page "${page}")
        string(APPEND tabs "    {${caption}, ${page}},\n")
    endforeach()
    set(tabCount ${count})

    set(steps "")
    string(JSON count LENGTH "${doc}" formLoad)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON list ERROR_VARIABLE none GET "${doc}" formLoad ${i} list)
        if(none)
            string(JSON option GET "${doc}" formLoad ${i} option)
            quoted(option "${option}")
            string(APPEND steps "    {{}, 0, ${option}},\n")
        else()
            string(JSON index GET "${doc}" formLoad ${i} index)
            quoted(list "${list}")
            string(APPEND steps "    {${list}, ${index}, {}},\n")
        endif()
    endforeach()
    set(stepCount ${count})

    set(columns "")
    set(sources "")
    string(JSON count LENGTH "${doc}" dataSources)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON id GET "${doc}" dataSources ${i} id)
        string(JSON name GET "${doc}" dataSources ${i} name)
        string(JSON table GET "${doc}" dataSources ${i} table)
        quoted(name "${name}")
        quoted(table "${table}")
        string(JSON n LENGTH "${doc}" dataSources ${i} columns)
        if(n EQUAL 0)
            string(APPEND sources "    {Table::${id}, ${name}, ${table}, {}},\n")
        else()
            set(names "")
            math(EXPR lastColumn "${n} - 1")
            foreach(c RANGE ${lastColumn})
                string(JSON column GET "${doc}" dataSources ${i} columns ${c})
                quoted(column "${column}")
                list(APPEND names "${column}")
            endforeach()
            list(JOIN names ", " names)
            string(APPEND columns "constexpr const char* columns${id}[] = {${names}};\n")
            string(APPEND sources "    {Table::${id}, ${name}, ${table}, columns${id}},\n")
        endif()
    endforeach()

    set(header "// Generated from window.json by tools/windowdescription.cmake: do not edit.
#pragma once

#include <array>
#include <string_view>

namespace tk::window {

inline constexpr std::string_view kTitle = ${title};

// The tab rows: tabs to a row, a row's height in pixels.
inline constexpr int kTabsPerRow = ${tabsPerRow};
inline constexpr int kTabRowHeight = ${rowHeight};

struct Tab {
    std::string_view caption;
    std::string_view page;
};
inline constexpr std::array<Tab, ${tabCount}> kTabs{{
${tabs}}};

struct FormLoadStep {
    std::string_view list;
    int index;
    std::string_view option;
};
inline constexpr std::array<FormLoadStep, ${stepCount}> kFormLoad{{
${steps}}};

} // namespace tk::window
")
    set(inc "// Generated from window.json by tools/windowdescription.cmake: do not edit.
// The data sources' columns and rows of the catalogue, in the order of the Table enumeration.
${columns}
constexpr TableSpec kSpecs[] = {
${sources}};
")
    # Rewritten only when changed, so nothing is rebuilt for an unrelated edit.
    file(CONFIGURE OUTPUT ${out}/window/description.h CONTENT "${header}" @ONLY)
    file(CONFIGURE OUTPUT ${out}/window/datasources.inc CONTENT "${inc}" @ONLY)
endfunction()
