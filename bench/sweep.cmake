# The sweep of the fit against every size measured and the line drawn whole; sweep.sh runs it
# over the rendering settings. Not a benchmark: it reports differences, not times.
add_executable(sweep_fit sweep_fit.cpp)
target_link_libraries(sweep_fit PRIVATE zorbel_fit)
