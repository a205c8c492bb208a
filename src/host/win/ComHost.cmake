# The Windows adapter's sources (plain Win32 COM, no Qt), for every build that targets Windows:
# the program's own and the adapter's test build under windows/.
set(PONTEGUARD_COMHOST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../ComHost.cpp ${CMAKE_CURRENT_LIST_DIR}/../ComHost.h
  ${CMAKE_CURRENT_LIST_DIR}/Apartment.cpp ${CMAKE_CURRENT_LIST_DIR}/Apartment.h
  ${CMAKE_CURRENT_LIST_DIR}/BstrText.cpp ${CMAKE_CURRENT_LIST_DIR}/BstrText.h
  ${CMAKE_CURRENT_LIST_DIR}/CallLimits.h
  ${CMAKE_CURRENT_LIST_DIR}/ComErrors.cpp ${CMAKE_CURRENT_LIST_DIR}/ComErrors.h
  ${CMAKE_CURRENT_LIST_DIR}/ComMainObject.cpp ${CMAKE_CURRENT_LIST_DIR}/ComMainObject.h
  ${CMAKE_CURRENT_LIST_DIR}/ComNodeList.cpp ${CMAKE_CURRENT_LIST_DIR}/ComNodeList.h
  ${CMAKE_CURRENT_LIST_DIR}/ComPtr.h
  ${CMAKE_CURRENT_LIST_DIR}/ComStationSettings.cpp ${CMAKE_CURRENT_LIST_DIR}/ComStationSettings.h
  ${CMAKE_CURRENT_LIST_DIR}/DispatchObject.cpp ${CMAKE_CURRENT_LIST_DIR}/DispatchObject.h
  ${CMAKE_CURRENT_LIST_DIR}/EventInterface.cpp ${CMAKE_CURRENT_LIST_DIR}/EventInterface.h
  ${CMAKE_CURRENT_LIST_DIR}/EventSink.cpp ${CMAKE_CURRENT_LIST_DIR}/EventSink.h
  ${CMAKE_CURRENT_LIST_DIR}/MessageFilter.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageFilter.h
  ${CMAKE_CURRENT_LIST_DIR}/MessagePump.cpp ${CMAKE_CURRENT_LIST_DIR}/MessagePump.h
  ${CMAKE_CURRENT_LIST_DIR}/Variant.cpp ${CMAKE_CURRENT_LIST_DIR}/Variant.h)
set(PONTEGUARD_WINSYSTEM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WinSystem.cpp ${CMAKE_CURRENT_LIST_DIR}/WinSystem.h)
set(PONTEGUARD_WINDOWS_LIBRARIES ole32 oleaut32 uuid shell32 user32)
