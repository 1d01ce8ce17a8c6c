# Values fixed at build time. The defaults describe the official build (both bases are the platform's
# public origin); dev builds point them at the local platform stand-in (scripts/run does that).
set(VELKA_PUBLIC_HOST "kelu-velka.gg")
set(VELKA_API_URL "https://${VELKA_PUBLIC_HOST}" CACHE STRING "API base compiled into the launcher")
set(VELKA_WEB_URL "https://${VELKA_PUBLIC_HOST}" CACHE STRING "Web base compiled into the launcher")
# The version has one source, the project() call; everything else derives from it.
set(VELKA_VERSION "${PROJECT_VERSION}")
option(VELKA_DEVTOOLS "Allow the web inspector and context menu (never in a release build)" OFF)
# The updater's manifest address and the minisign public key that update packages must be signed with
# (standard base64 of the two-line public-key file).
set(VELKA_UPDATE_ENDPOINT "https://updates.${VELKA_PUBLIC_HOST}/velka-launcher/latest.json"
  CACHE STRING "Update manifest URL compiled into the launcher")
set(VELKA_UPDATE_PUBKEY
  "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQzlENkU4OEM5RjBEQTBFRQpSV1R1b0EyZmpPald5UXpPWlJWZmxEQnpmZ3dLVktWdDMrcVBNZ29CL3ZsaDR4bzRTWDdkbytSTwo="
  CACHE STRING "minisign public key (base64 of the key file) that update packages must be signed with")
