# Run by korvex_embed_files: writes FILES into the C++ source OUTPUT, behind NAME::find.

set(arrays "")
set(lookups "")
set(index 0)

foreach(path IN LISTS FILES)
    cmake_path(GET path FILENAME fileName)
    file(READ "${path}" hex HEX)
    string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
    string(APPEND arrays "static const unsigned char file${index}[] = { ${bytes}0 };\n")
    string(APPEND lookups "    if (name == \"${fileName}\")\n"
                          "        return { reinterpret_cast<const char*> (file${index}), sizeof (file${index}) - 1 };\n")
    math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}" "#include \"${NAME}.h\"\n${arrays}"
                       "std::string_view ${NAME}::find (std::string_view name)\n{\n${lookups}    return {};\n}\n")
