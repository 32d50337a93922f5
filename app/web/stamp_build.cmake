# Stamps a fresh web build with its version: the game's version and a hash of what the link
# wrote (page, script, wasm, data). The page's script, wasm and data addresses carry it, the
# service worker caches under it, and the manifest and icons are copied beside the page.
#   cmake -DDIR=build-web -DVERSION=0.1.0 -DSERVICE_WORKER=sw.js.in -DMANIFEST=... -DICONS=... -P stamp_build.cmake
foreach(var DIR VERSION SERVICE_WORKER MANIFEST ICONS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stamp_build.cmake needs -D${var}=...")
  endif()
endforeach()

set(hashes "")
foreach(name tovani.html tovani.js tovani.wasm tovani.data)
  if(NOT EXISTS ${DIR}/${name})
    message(FATAL_ERROR "stamp_build.cmake: ${DIR}/${name} is missing")
  endif()
  file(SHA256 ${DIR}/${name} one)
  string(APPEND hashes "${one}")
endforeach()
file(SHA256 ${SERVICE_WORKER} one)
string(APPEND hashes "${one}")
file(SHA256 ${MANIFEST} one)
string(APPEND hashes "${one}")
string(SHA256 build_hash "${hashes}")
string(SUBSTRING "${build_hash}" 0 12 build_hash)
set(BUILD "${VERSION}-${build_hash}")

# The link writes the page afresh each time, so it is stamped exactly once.
file(READ ${DIR}/tovani.html page)
string(REPLACE "@TOVANI_BUILD@" "${BUILD}" page "${page}")
string(REPLACE "src=\"tovani.js\"" "src=\"tovani.js?v=${BUILD}\"" page "${page}")
file(WRITE ${DIR}/tovani.html "${page}")

file(READ ${SERVICE_WORKER} worker)
string(REPLACE "@TOVANI_BUILD@" "${BUILD}" worker "${worker}")
file(WRITE ${DIR}/sw.js "${worker}")

file(COPY ${MANIFEST} DESTINATION ${DIR})
file(MAKE_DIRECTORY ${DIR}/icons)
foreach(icon tovani-care-192.png tovani-care-512.png tovani-care-maskable-192.png
        tovani-care-maskable-512.png)
  file(COPY ${ICONS}/${icon} DESTINATION ${DIR}/icons)
endforeach()
file(WRITE ${DIR}/build.txt "${BUILD}\n")
message(STATUS "web build ${BUILD}")
