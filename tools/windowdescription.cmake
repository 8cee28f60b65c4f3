# The window's description (window.json) as C++ for the program: the title, the tab rows' sizes,
# the nine tabs, Form_Load's steps and the Tab order the .ui files declare in
# <out>/window/description.h, the data sources in <out>/window/datasources.inc. Written at
# configure time, again whenever window.json or one of those .ui files changes.

# The <tabstops> of the .ui file `ui` (under the source tree), in order, into `var`. A stop
# naming a custom widget whose header has a .ui file beside it that declares stops of its own
# (the web link's button) stands for those stops.
function(kestrix_ui_tabstops var ui)
    set(path ${PROJECT_SOURCE_DIR}/${ui})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} text)
    string(REGEX MATCH "<tabstops>.*</tabstops>" block "${text}")
    string(REGEX MATCHALL "<tabstop>[^<]*</tabstop>" found "${block}")
    set(stops "")
    foreach(tag IN LISTS found)
        string(REGEX REPLACE "<tabstop>([^<]*)</tabstop>" "\\1" name "${tag}")
        string(STRIP "${name}" name)
        if(NOT text MATCHES "name=\"${name}\"")
            message(FATAL_ERROR "${ui}: the tab stop ${name} names no control of the file")
        endif()
        string(REGEX MATCH "<widget class=\"([^\"]*)\" name=\"${name}\"" widget "${text}")
        set(inner "")
        if(widget)
            set(class ${CMAKE_MATCH_1})
            string(REGEX MATCH "<class>${class}</class>[^<]*<extends>[^<]*</extends>[^<]*<header>([^<]*)</header>"
                   custom "${text}")
            if(custom)
                string(REGEX REPLACE "\\.h$" ".ui" own "${CMAKE_MATCH_1}")
                if(EXISTS ${PROJECT_SOURCE_DIR}/${own})
                    kestrix_ui_tabstops(inner ${own})
                endif()
            endif()
        endif()
        if(inner)
            list(APPEND stops ${inner})
        else()
            list(APPEND stops ${name})
        endif()
    endforeach()
    set(${var} ${stops} PARENT_SCOPE)
endfunction()

# The pairs of `stops` (each stop and the one after it) on `page` as rows of kTabOrder, appended
# to `var`.
function(kestrix_tab_steps var page stops)
    set(rows "${${var}}")
    set(previous "")
    foreach(stop IN LISTS stops)
        if(previous)
            string(APPEND rows "    {\"${page}\", \"${previous}\", \"${stop}\"},\n")
        endif()
        set(previous ${stop})
    endforeach()
    set(${var} "${rows}" PARENT_SCOPE)
endfunction()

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

    # The Tab order: the window's own stops (formmain.ui's), then the page's on show, its .ui
    # files' stops in window.json's order of them, after the window's last stop.
    kestrix_ui_tabstops(windowStops app/formmain.ui)
    set(order "")
    kestrix_tab_steps(order "" "${windowStops}")
    list(GET windowStops -1 lastWindowStop)
    string(JSON count LENGTH "${doc}" tabs)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON page GET "${doc}" tabs ${i} page)
        string(JSON n LENGTH "${doc}" tabs ${i} ui)
        math(EXPR lastUi "${n} - 1")
        set(pageStops ${lastWindowStop})
        foreach(u RANGE ${lastUi})
            string(JSON ui GET "${doc}" tabs ${i} ui ${u})
            kestrix_ui_tabstops(stops ${ui})
            list(APPEND pageStops ${stops})
        endforeach()
        kestrix_tab_steps(order "${page}" "${pageStops}")
    endforeach()
    string(REGEX MATCHALL "\n" lines "${order}")
    list(LENGTH lines orderCount)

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

// The Tab order the .ui files declare in <tabstops>, as pairs of objectNames: on `page` (empty:
// the window's own stops) Tab goes from `from` to `to`.
struct TabStep {
    std::string_view page;
    std::string_view from;
    std::string_view to;
};
inline constexpr std::array<TabStep, ${orderCount}> kTabOrder{{
${order}}};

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
