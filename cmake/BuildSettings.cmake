# Values fixed at build time. The defaults describe the official build (both bases are the platform's
# public origin); dev builds point them at the local platform stand-in (scripts/run does that).
set(VELKA_PUBLIC_HOST "kelu-velka.gg")
set(VELKA_API_URL "https://${VELKA_PUBLIC_HOST}" CACHE STRING "API base compiled into the launcher")
set(VELKA_WEB_URL "https://${VELKA_PUBLIC_HOST}" CACHE STRING "Web base compiled into the launcher")
set(VELKA_VERSION "0.1.3")
option(VELKA_DEVTOOLS "Allow the web inspector and context menu (never in a release build)" OFF)
