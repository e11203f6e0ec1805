# Writes a C++ source whose function returns the bytes of a file, for data the program carries inside it.
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=bevometro::Name -DHEADER=dir/name.h -P EmbedBytes.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
       "\\1\n    " bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" unused "${FUNCTION}")
set(namespace ${CMAKE_MATCH_1})
set(name ${CMAKE_MATCH_2})
file(WRITE ${OUTPUT}.new "#include \"${HEADER}\"

namespace ${namespace} {

namespace {
alignas(4) constexpr unsigned char Bytes[] = {
    ${bytes}
};
} // namespace

std::span<const unsigned char> ${name}() {
    return Bytes;
}

} // namespace ${namespace}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
