# The start-up timing: a minimal main window to compare against, and the launcher that
# times a program to its mapped window. startup.sh runs them.
find_package(X11 REQUIRED)
add_executable(minimal_window minimal_window.cpp)
target_link_libraries(minimal_window PRIVATE Qt6::Widgets)
add_executable(mapwait mapwait.cpp)
target_link_libraries(mapwait PRIVATE X11::X11)
