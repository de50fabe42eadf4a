# Sourced by the run and package commands: fills the array `settings` with a -D option for each
# of the VOKRA_*_URL build settings that is set in the environment.
settings=()
for name in VOKRA_BASE_URL VOKRA_GOOGLE_API_URL VOKRA_GOOGLE_FREE_URL VOKRA_DEEPL_FREE_URL VOKRA_DEEPL_PRO_URL \
            VOKRA_HOMEPAGE_URL; do
  if [ -n "${!name:-}" ]; then settings+=("-D$name=${!name}"); fi
done
